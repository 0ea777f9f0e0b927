// The program's look: a calm light blue office style and the program icon.
#pragma once

class QApplication;
class QIcon;

namespace kelvano::shell {

// Fusion with a light blue palette and a small style sheet.
void ApplyVisualStyle(QApplication& app);
// The program icon, drawn at the sizes the desktop asks for.
QIcon ProgramIcon();

}  // namespace kelvano::shell
