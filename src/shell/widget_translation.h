// Applies the "Translations" section of the language file to the live windows.
//
// A key Form.Component.Property is resolved from the application: the first segment names a
// top-level window by its objectName, each further segment an object inside the previous one
// (names compared without regard to letter case). "Caption" sets a window's title or a
// control's text (a tab page's caption is its tab's text), "Hint" the tooltip; other names go
// through Qt's property system (compared without regard to letter case): text properties take
// the whole value, integer properties its number, list properties ("Lines", "Items" and string
// list properties) the value split at the separator when it makes two or more lines.
#pragma once

#include <string>

class QObject;

namespace kelvano::shell {

// Sets one entry; the value has "#13" already turned into a carriage return. Unknown paths,
// properties and unconvertible values are ignored. Returns whether something was set.
bool ApplyTranslation(const std::string& key, const std::string& value);

// Makes the program's language object translate onto the widget tree.
void InstallWidgetTranslation();

// Translates a window created after start-up: only the keys that begin with its objectName,
// so captions the other windows changed since then stay. Nothing without a language file.
void TranslateWindow(const QObject& window);

}  // namespace kelvano::shell
