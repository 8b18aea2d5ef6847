/*
 * Prepares the viewer's state for a topic just loaded, before any of it is drawn.
 */
#include "helpviewer/viewer_state.h"

namespace quol {

void StartLoadedTopic(const HelpTopic& topic, ViewerState& view) {
    view.TopicNumber = topic.Number;
    view.Window = topic.Window();
    view.Colours = topic.Colours();
    if (view.FreshEntry) {
        view.FocusLink = topic.InitialLink();
        view.TopLine = 1;
    }
    view.FreshEntry = false;
    // Whatever the file or the history gave.
    if (view.FocusLink < 0 || view.FocusLink > topic.LinkCount()) view.FocusLink = 0;
    // Empty compares unequal to any TopLine, so the repaint cannot take the focus as already
    // drawn.
    view.DrawnTopLine.reset();
    view.DrawnFocusLink = 0;
}

}  // namespace quol
