#include "helpreader/help_document.h"

#include <cstdlib>

namespace quol {

// Signed 16-bit divisions, which give the high and the low byte of every value
// from 0 to 32,767.
WindowBounds HelpTopic::Window() const {
    return {Header.WindowOrigin / 256, Header.WindowOrigin % 256, Header.WindowSize / 256,
            Header.WindowSize % 256, Header.FrameStyle < 0};
}

int HelpTopic::FrameStyle() const { return std::abs(Header.FrameStyle); }

TopicColours HelpTopic::Colours() const {
    return {Setting(setting::kFrameColor), Setting(setting::kTextColor),
            Setting(setting::kLinkColor), Setting(setting::kFocusColor)};
}

}  // namespace quol
