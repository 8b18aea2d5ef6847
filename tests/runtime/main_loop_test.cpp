/*
 * Runs a program's main flow under an error trap, with a start step, a resume point and a handler
 * passed in as functions. An error in the start step or at the resume point unwinds to the trap,
 * which runs the handler and then goes to the resume point; an error in the handler ends the
 * program through the fatal report. Run turns the program's end into an exit status, and the
 * callbacks read the current error from the fixture's trap. The parameterised tests call the
 * report directly, one error number at a time.
 */
#include "runtime/main_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "runtime/errors.h"

namespace quol::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

class ErrorTrapTest : public ConsoleTest {
protected:
    // Runs the main flow under the trap until the program ends; its exit status.
    int Run(const std::function<void()>& start, const std::function<void()>& resumePoint,
            const std::function<void()>& handler) {
        // The program's end travels as a ProgramEnd exception, so a callback can finish the flow
        // by calling EndProgram. Other exceptions, such as ScriptExhausted, pass on to the test.
        try {
            RunWithErrorTrap(console, trap, start, resumePoint, handler);
        } catch (const ProgramEnd& end) {
            return end.status;
        }
    }

    // Googletest builds a new fixture for each test, so no error state carries over from one to
    // the next.
    ErrorTrapState trap;
};

// Counts the procedures that released what they held on the way out.
struct Holding {
    // A reference to the count in Nested, which must still be readable after this object is gone.
    int& released;
    ~Holding() { ++released; }
};

// Each of the three frames owns a Holding, so unwinding from RaiseError adds 3 to released and
// skips both statements that set continued.
struct Nested {
    int released = 0;
    bool continued = false;

    void First() {
        Holding held{released};
        Second();
        continued = true;
    }
    void Second() {
        Holding held{released};
        Third();
        continued = true;
    }
    void Third() {
        Holding held{released};
        RaiseError(53);
    }
};

TEST_F(ErrorTrapTest, AnErrorThreeCallsDeepReachesTheHandlerAndNoneOfTheCallsGoesOn) {
    Nested nested;
    // These starting values all fail the expectations below, so a callback that never runs cannot
    // pass unnoticed.
    int numberInHandler = -1, releasedBeforeHandler = -1, numberAtResume = -1;
    bool runningInHandler = false, runningAtResume = true;
    const int status = Run([&] { nested.First(); },
                           [&] {
                               numberAtResume = trap.ErrorNumber();
                               runningAtResume = trap.Running();
                               EndProgram();
                           },
                           [&] {
                               numberInHandler = trap.ErrorNumber();
                               runningInHandler = trap.Running();
                               // Copied inside the handler, because a count taken after the run
                               // could not show that the three frames were unwound before the
                               // handler began.
                               releasedBeforeHandler = nested.released;
                           });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(numberInHandler, 53);
    EXPECT_TRUE(runningInHandler);
    EXPECT_EQ(releasedBeforeHandler, 3);
    EXPECT_FALSE(nested.continued);
    EXPECT_EQ(numberAtResume, 0);
    EXPECT_FALSE(runningAtResume);
}

TEST_F(ErrorTrapTest, ErrorsInARowAreEachHandledAndTheTrapStaysArmed) {
    const std::vector<int> raised = {53, 64, 7};
    std::vector<int> handled;
    std::size_t resumes = 0;
    const int status = Run([] {},
                           [&] {
                               // The check must come before the index is used: EndProgram leaves
                               // by an exception, so raised[3] is not read. Three passes raise 53,
                               // 64 and 7, and the fourth ends the program.
                               if (resumes == raised.size()) EndProgram();
                               RaiseError(raised[resumes++]);
                           },
                           [&] { handled.push_back(trap.ErrorNumber()); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(handled, raised);
}

TEST_F(ErrorTrapTest, AnErrorAtStartResumesAtTheResumePoint) {
    std::vector<std::string> steps;
    Run(
        [&] {
            steps.push_back("start");
            RaiseError(62);
        },
        [&] {
            steps.push_back("resume");
            // On the first pass there are three steps and the function returns; the trap calls the
            // resume point again, and the fourth step ends the program.
            if (steps.size() == 4) EndProgram();
        },
        [&] { steps.push_back("handler"); });
    EXPECT_THAT(steps, ElementsAre("start", "handler", "resume", "resume"));
}

TEST_F(ErrorTrapTest, AnErrorInTheHandlerEndsInTheFatalReport) {
    // Colours 15 on 1 make attribute 0x1F, which is on the screen when the current colours become
    // 4 on 2. The check of row 4 thus tells the two pairs apart.
    console.SetColor(15, 1);
    console.ClearScreen();
    console.SetColor(4, 2);
    PressKeys("zz");
    terminal.Type("q", 1s);
    bool resumed = false;
    const int status = Run(
        [&] {
            // Leaves the cursor in the middle of row 3, so the report has to begin on a new row to
            // keep the text intact.
            console.MoveCursor(3, 5);
            console.WriteText("abc");
            RaiseError(53);
        },
        [&] { resumed = true; }, [] { RaiseError(5); });
    EXPECT_EQ(status, 255);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(View().Codes(3), FullRow("    abc"));
    EXPECT_THAT(View().Codes(4), MatchesRegex("Illegal function call in module [A-Z0-9 ]{8} at "
                                              "address [0-9A-F]{4}:[0-9A-F]{4} *"));
    EXPECT_EQ(View().Codes(5), FullRow(""));
    EXPECT_EQ(View().Codes(6), FullRow("Hit any key to return to system"));
    EXPECT_EQ(cursor().row, 7);
    EXPECT_EQ(cursor().column, 1);
    for (int column = 1; column <= kScreenColumns; ++column) {
        ASSERT_EQ(CellAttribute(At(4, column)), 0x1F) << "the report keeps the screen's colours";
    }
    EXPECT_FALSE(terminal.KeysLeft()) << "keys typed ahead are discarded, then one key is read";
    EXPECT_EQ(terminal.Shown().grid, console.Display().grid);
}

TEST_F(ErrorTrapTest, TheFatalReportWaitsForAKey) {
    // With no key scripted, the wait throws ScriptExhausted, and the screen can be examined as it
    // stood during the wait.
    EXPECT_THROW(Run([] { RaiseError(53); }, [] {}, [] { RaiseError(62); }), ScriptExhausted);
    EXPECT_EQ(ShownView().Codes(4), FullRow("Hit any key to return to system"));
    // The message belongs to 62, raised in the handler, and not to the earlier 53.
    EXPECT_THAT(View().Codes(2), MatchesRegex("Input past end of file in module .*"));
}

TEST_F(ErrorTrapTest, CtrlCInATypedLineIsNeverTrapped) {
    // Ctrl-C arrives as byte 3 and ends the program with status 0 from within ReadLine.
    PressKeys("\x03");
    terminal.Type("q", 1s);
    bool handled = false;
    const int status = Run([] {}, [&] { console.ReadLine("? "); }, [&] { handled = true; });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(handled);
}

struct Message {
    int number;
    const char* text;
};

void PrintTo(const Message& m, std::ostream* out) { *out << m.number; }

class FatalReportMessageTest : public ErrorTrapTest,
                               public ::testing::WithParamInterface<Message> {};

// The report names the error that reached it by its message.
TEST_P(FatalReportMessageTest, NamesTheError) {
    // The module name comes from the source file name: "x.cpp" loses its extension and becomes X.
    EXPECT_THROW(FatalErrorReport(console, RuntimeError(GetParam().number, RaisedAt{"x.cpp", 1})),
                 ScriptExhausted);
    EXPECT_THAT(View().Codes(2), StartsWith(std::string(GetParam().text) + " in module X "));
}

// The last four numbers, 0, 6, 54 and 255, share the fallback text.
INSTANTIATE_TEST_SUITE_P(
    Errors, FatalReportMessageTest,
    ::testing::Values(Message{5, "Illegal function call"}, Message{7, "Out of memory"},
                      Message{9, "Subscript out of range"}, Message{10, "Duplicate definition"},
                      Message{14, "Out of string space"}, Message{52, "Bad file name or number"},
                      Message{53, "File not found"}, Message{55, "File already open"},
                      Message{57, "Device I/O error"}, Message{62, "Input past end of file"},
                      Message{64, "Bad file name"}, Message{67, "Too many files"},
                      Message{68, "Device unavailable"}, Message{70, "Permission denied"},
                      Message{71, "Disk not ready"}, Message{72, "Disk-media error"},
                      Message{75, "Path/File access error"}, Message{76, "Path not found"},
                      Message{0, "Unprintable error"}, Message{6, "Unprintable error"},
                      Message{54, "Unprintable error"}, Message{255, "Unprintable error"}));

}  // namespace
}  // namespace quol::test
