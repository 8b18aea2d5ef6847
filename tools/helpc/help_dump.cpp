/*
 * Prints a help file as text by loading it through the reader's own calls, so the output shows
 * what the reader gets. DumpHelpFile opens the document, prints the container and header, then
 * loads the topics one after another into the same buffers and prints settings, links and lines. A
 * file that opens but is refused still has its header printed, followed by the status. A topic
 * that does not load gets a status line and the dump goes on with the next, but the result is then
 * false.
 */
#include "helpc/help_dump.h"

#include <cstdlib>

#include "helpc/hex_text.h"
#include "helpreader/help_reader.h"
#include "runtime/handle_files.h"
#include "terminal/glyphs.h"

namespace quol::helpc {
namespace {

// The mask limits the value to one byte, so it fits the two digits.
std::string Hex2(unsigned value) { return Hex(value & 0xFF, 2); }

// A status other than the four named ones is taken as a file error number, as with 53 for a
// missing file.
std::string StatusMeaning(std::int16_t status) {
    switch (status) {
        case kStatusOk: return "ok";
        case kStatusNotHelpFile: return "not a help file";
        case kStatusTopicOutOfRange: return "starting topic out of range";
        case kStatusBadTopicHeader: return "bad topic header";
        default: return "file error " + std::to_string(status);
    }
}

// Positive values are topic numbers and are tested first, so the codes for next and back have to
// be zero or below. A value that is none of these is printed with its number, which keeps a
// damaged table readable.
std::string TargetText(std::int16_t target) {
    if (target > 0) return "topic " + std::to_string(target);
    if (target == kTargetNextTopic) return "next";
    if (target == kTargetBack) return "back";
    return "nothing (" + std::to_string(target) + ")";
}

// A link holds the number of an entry in the target table, not the target; this reads that entry
// from the file, so the handle must still be open.
std::int16_t ReadTarget(const HelpDocument& document, const LinkEntry& link) {
    return ReadLinkTarget(document.FileHandle, document.Header.LinkTargetTablePos, link.LinkTarget);
}

// Also runs for a file that was refused, so the fields are printed as they were read and may make
// no sense.
void DumpHeader(const HelpDocument& document, std::ostream& out) {
    const HelpHeaderLocation location = FindHelpHeader(document.FileHandle);
    out << "container: "
        << (location.appended ? "appended, trailer at L - " + std::to_string(kTrailerSize)
                              : "plain")
        << "; help header at " << location.position << '\n';
    const HelpHeader& header = document.Header;
    out << "header: FormatVersion " << header.FormatVersion << ", Signature "
        << Hex(header.Signature, 4) << ", TopicCount " << header.TopicCount << ", TopicTablePos "
        << header.TopicTablePos << ", LinkTargetTablePos " << header.LinkTargetTablePos << '\n';
}

void DumpTopicSettings(const HelpTopic& t, std::ostream& out) {
    const WindowBounds window = t.Window();
    const TopicColours colours = t.Colours();
    out << "  window: left " << window.left << ", top " << window.top << ", width " << window.width
        << ", height " << window.height << "; frame style " << t.FrameStyle()
        << (window.shadow ? " with shadow" : "") << '\n';
    out << "  colours: frame " << Hex2(colours.frame) << ", text " << Hex2(colours.text)
        << ", link " << Hex2(colours.link) << ", focus " << Hex2(colours.focus) << '\n';
    out << "  lines " << t.LineCount() << ", links " << t.LinkCount() << ", initial link "
        << t.InitialLink() << ", overlay " << t.Overlay() << ", continues " << t.ContinuesToNext()
        << ", history mode " << t.HistoryMode() << '\n';
}

void DumpLinks(const HelpDocument& document, const HelpTopic& topic, const LinkArray& links,
               std::ostream& out) {
    for (int i = 1; i <= topic.LinkCount(); ++i) {
        // Slot 0 is not used: links are numbered from 1, as in the file.
        const LinkEntry& link = links[i];
        // The length is a one-byte type that a stream would print as a character, hence the int.
        // The key is a code page 437 byte and is converted for the UTF-8 output.
        out << "  link " << i << ": line " << link.LinkLine << ", column " << link.LinkColumn
            << ", length " << int{link.LinkLength} << ", key "
            << Cp437ToUtf8(std::string(1, static_cast<char>(link.LinkKey))) << ", target entry "
            << link.LinkTarget << " -> " << TargetText(ReadTarget(document, link)) << '\n';
    }
}

void DumpLines(const HelpDocument& document, const HelpTopic& topic, const LineTable& lineTable,
               std::ostream& out) {
    for (int n = 1; n <= topic.LineCount(); ++n) {
        // An entry's size is the line's start, its sign says whether the line is compressed. The
        // length is the distance to the next entry, so the table needs one more after the last
        // line. Entries -1 and 21 would mean 20 bytes, compressed.
        const int stored = std::abs(lineTable[n + 1]) - std::abs(lineTable[n]);
        out << "  line " << n << " (" << stored << " bytes"
            << (lineTable[n] < 0 ? ", compressed" : "") << "): "
            << VisibleLine(FetchLine(document, topic, static_cast<std::int16_t>(n), lineTable))
            << '\n';
    }
}

// Loads and writes one topic; returns false when it did not load.
bool DumpTopic(const HelpDocument& document, HelpTopic& topic, LineTable& lineTable,
               LinkArray& links, int number, std::ostream& out) {
    const std::int16_t status =
        LoadTopic(document, static_cast<std::int16_t>(number), topic, lineTable, links);
    // The number is written before the status is tested, so a failed topic is named on its status
    // line.
    out << "topic " << number;
    if (status != kStatusOk) {
        out << ": status " << status << ", " << StatusMeaning(status) << '\n';
        return false;
    }
    out << '\n';
    DumpTopicSettings(topic, out);
    DumpLinks(document, topic, links, out);
    DumpLines(document, topic, lineTable, out);
    return true;
}

}  // namespace

std::string VisibleLine(const std::string& shown) {
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(shown[i]);
        // The marker takes the next byte with it, whatever that is, so a colour byte 3C is printed
        // as <3C> and not taken for a '<' of the text. At the end of the line no byte is left to
        // take, and <> is written.
        if (shown[i] == kColourCode) {
            out += i + 1 < shown.size() ? "<" + Hex2(static_cast<std::uint8_t>(shown[++i])) + ">"
                                        : "<>";
        } else if (byte == '<') {
            out += "<<";
        } else {
            AppendUtf8(out, Cp437ToUnicode(byte));
        }
    }
    return out;
}

bool DumpHelpFile(const std::string& name, std::ostream& out) {
    HelpDocument document;
    const std::int16_t status = OpenHelpFile(name, 1, document);
    // Tests the handle and not the status: a file that opened but is not a help file still has a
    // handle, and its header is worth showing.
    if (document.FileHandle == kNoHandle) {
        out << name << ": status " << status << ", " << StatusMeaning(status) << '\n';
        return false;
    }
    DumpHeader(document, out);
    const bool opened = status == kStatusOk;
    bool allLoaded = opened;
    if (!opened) out << "status " << status << ", " << StatusMeaning(status) << '\n';
    HelpTopic topic;
    LineTable lineTable{};
    LinkArray links{};
    for (int number = 1; opened && number <= document.Header.TopicCount; ++number) {
        // DumpTopic stands on the left of && so that it runs even after an earlier topic has
        // failed.
        allLoaded = DumpTopic(document, topic, lineTable, links, number, out) && allLoaded;
    }
    // Reached on both paths once the file has been opened, refused or not.
    CloseHandle(document.FileHandle);
    return allLoaded;
}

}  // namespace quol::helpc
