#pragma once

class QWidget;

// Tab never stops on a control the user cannot see. A control that lies wholly outside its
// window's area (a closed panel below the window's edge, a panel placed beyond it) takes no focus
// while it is there, and takes it back as it was when it comes into view again, as the window
// grows or the control moves. A control that is still partly in view keeps it.
//
// Watches every window of the program once installed on the application; installing it again
// does nothing.
void limitaFuocoAiControlliInVista();

// Whether the control lies wholly outside its window's area.
bool fuoriVista(const QWidget &controllo);
