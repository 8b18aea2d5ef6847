#include "helpviewer/viewer_state.h"

namespace quol {

void StartLoadedTopic(const HelpDocument& document, ViewerState& view) {
    if (view.FreshEntry) {
        view.FocusLink = document.InitialLink;
        view.TopLine = 1;
    }
    view.FreshEntry = false;
    // Whatever the file or the history gave.
    if (view.FocusLink < 0 || view.FocusLink > document.LinkCount) view.FocusLink = 0;
    view.DrawnTopLine.reset();
    view.DrawnFocusLink = 0;
}

}  // namespace quol
