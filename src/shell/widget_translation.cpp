/*
 * Applies translation entries to live Qt objects. A dotted key is walked from the application
 * through a top-level window to an object inside it, and its last segment names what to set:
 * captions, hints and lists go to whatever the widget type offers, other names to the Qt property
 * of that name. InstallWidgetTranslation hooks this into the global language object, while
 * TranslateWindow applies the language file's entries for a single window. Object names are
 * matched without regard to case.
 */
#include "shell/widget_translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "infra/ini_file.h"
#include "infra/language.h"
#include "shell/qt_text.h"

namespace kelvano::shell {

namespace {

// Searches the whole subtree, so a key need not name the containers in between. If a name occurs
// twice, the first match is taken.
QObject* FindOwned(QObject* owner, const QString& name) {
  for (QObject* child : owner->findChildren<QObject*>()) {
    if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

// A window that has not been created yet is not found, and its keys then do nothing;
// TranslateWindow can apply them once it exists.
QWidget* FindTopLevel(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

// The tab widget holding `page` and its index, when `page` is a tab page.
QTabWidget* TabOf(QWidget* page, int& index) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so a page's parents are the stack and
  // then the tab widget. Another kind of parent in between means the widget merely lies somewhere
  // on a page, and the walk stops.
  for (QObject* p = page->parent(); p; p = p->parent()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
      index = tabs->indexOf(page);
      return index >= 0 ? tabs : nullptr;
    }
    if (!qobject_cast<QStackedWidget*>(p)) break;
  }
  return nullptr;
}

// The specific types are tested first, because menus, buttons, labels and group boxes are widgets
// too. A tab page's caption belongs to its tab widget, and a plain inner widget has none, which
// gives an empty string.
QString CaptionOf(QObject* target) {
  if (auto* action = qobject_cast<QAction*>(target)) return action->text();
  if (auto* menu = qobject_cast<QMenu*>(target)) return menu->title();
  if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(target)) return label->text();
  if (auto* group = qobject_cast<QGroupBox*>(target)) return group->title();
  if (auto* widget = qobject_cast<QWidget*>(target)) {
    int index = -1;
    if (QTabWidget* tabs = TabOf(widget, index)) return tabs->tabText(index);
    if (widget->isWindow()) return widget->windowTitle();
  }
  return {};
}

// Tests the same types in the same order as CaptionOf, so that the old text reported to
// OnTranslate is the one replaced here. Returns false when the target has no caption.
bool SetCaption(QObject* target, const QString& value) {
  if (auto* action = qobject_cast<QAction*>(target)) {
    action->setText(value);
  } else if (auto* menu = qobject_cast<QMenu*>(target)) {
    menu->setTitle(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(target)) {
    label->setText(value);
  } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
    group->setTitle(value);
  } else if (auto* widget = qobject_cast<QWidget*>(target)) {
    int index = -1;
    if (QTabWidget* tabs = TabOf(widget, index)) {
      tabs->setTabText(index, value);
    } else if (widget->isWindow()) {
      widget->setWindowTitle(value);
    } else {
      return false;
    }
  } else {
    return false;
  }
  return true;
}

QString HintOf(QObject* target) {
  if (auto* action = qobject_cast<QAction*>(target)) return action->toolTip();
  if (auto* widget = qobject_cast<QWidget*>(target)) return widget->toolTip();
  return {};
}

bool SetHint(QObject* target, const QString& value) {
  if (auto* action = qobject_cast<QAction*>(target)) {
    action->setToolTip(value);
    return true;
  }
  if (auto* widget = qobject_cast<QWidget*>(target)) {
    widget->setToolTip(value);
    return true;
  }
  return false;
}

// List properties: the memo's lines and a combo box's items.
bool SetLines(QObject* target, const QStringList& lines) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
    memo->setPlainText(lines.join('\n'));
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(target)) {
    combo->clear();
    combo->addItems(lines);
    return true;
  }
  return false;
}

bool IsListProperty(const QString& name) {
  return name.compare("Lines", Qt::CaseInsensitive) == 0 ||
         name.compare("Items", Qt::CaseInsensitive) == 0;
}

QStringList SplitList(const std::string& value) {
  QStringList lines;
  for (const std::string& line : GlobalLanguage().SplitListValue(value))
    lines << QString::fromStdString(line);
  return lines;
}

bool SetQtProperty(QObject* target, const QString& name, const std::string& value) {
  const QMetaObject* meta = target->metaObject();
  // The names are compared one by one because Qt's own property lookup is case-sensitive; this way
  // "readonly" finds readOnly.
  for (int i = 0; i < meta->propertyCount(); ++i) {
    QMetaProperty property = meta->property(i);
    if (QString::fromLatin1(property.name()).compare(name, Qt::CaseInsensitive) != 0) continue;
    if (!property.isWritable()) return false;
    const QString text = QString::fromStdString(value);
    switch (property.metaType().id()) {
      case QMetaType::QString:
        return property.write(target, text);
      case QMetaType::Int: {
        // The whole text has to be an integer: " 12 " is accepted after trimming, while "12px"
        // leaves the property unchanged.
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        return ok && property.write(target, number);
      }
      case QMetaType::QStringList: {
        const QStringList lines = SplitList(value);
        // Fewer than two entries do not count as a list, the same rule that ApplyTranslation uses
        // for Lines and Items.
        return lines.size() >= 2 && property.write(target, lines);
      }
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

bool ApplyTranslation(const std::string& key, const std::string& value) {
  const QStringList segments = QString::fromStdString(key).split('.');
  QObject* target = qApp;
  // The last segment is the property and is left out of the walk. "Form.Button.Caption" finds the
  // window Form and then Button inside it; "Title" alone has no object segments, so the target
  // stays the application.
  for (int i = 0; i + 1 < segments.size() && target; ++i) {
    const QString name = segments[i].trimmed();
    target = target == qApp ? static_cast<QObject*>(FindTopLevel(name)) : FindOwned(target, name);
  }
  // An empty value keeps the present text instead of blanking it.
  if (!target || value.empty()) return false;
  const QString property = segments.last().trimmed();

  std::string newValue = value;
  TLanguage& language = GlobalLanguage();
  if (language.OnTranslate) {
    // The old text has to be read before the setters below overwrite it.
    QString old;
    if (property.compare("Caption", Qt::CaseInsensitive) == 0) old = CaptionOf(target);
    else if (property.compare("Hint", Qt::CaseInsensitive) == 0) old = HintOf(target);
    else old = target->property(property.toLatin1().constData()).toString();
    language.OnTranslate(language, target, property.toStdString(), old.toStdString(), newValue);
  }

  // Qt breaks lines at line feeds only.
  newValue = ReplaceAll(ReplaceAll(newValue, "\r\n", "\n"), "\r", "\n");
  if (target == qApp && property.compare("Title", Qt::CaseInsensitive) == 0) {
    QApplication::setApplicationDisplayName(QString::fromStdString(newValue));
    return true;
  }
  if (property.compare("Caption", Qt::CaseInsensitive) == 0)
    return SetCaption(target, QString::fromStdString(newValue));
  if (property.compare("Hint", Qt::CaseInsensitive) == 0)
    return SetHint(target, QString::fromStdString(newValue));
  if (IsListProperty(property)) {
    const QStringList lines = SplitList(newValue);
    return lines.size() >= 2 && SetLines(target, lines);
  }
  return SetQtProperty(target, property, newValue);
}

void InstallWidgetTranslation() {
  // The result is dropped, so a key that matches no object or property is passed over silently.
  GlobalLanguage().ApplyProperty = [](const std::string& key, const std::string& value) {
    ApplyTranslation(key, value);
  };
}

// The window supplies only its name; ApplyTranslation looks for the target again among the
// top-level widgets, so this has to be one of them.
void TranslateWindow(const QObject& window) {
  const std::string file = GlobalLanguage().LanguageFile();
  if (file.empty()) return;
  try {
    const TIniFile ini(file);
    StringList keys;
    ini.ReadSection("Translations", keys);
    // The dot ends the name, so a window called Form1 does not pick up the keys of Form10.
    const QString prefix = window.objectName() + ".";
    for (const std::string& raw : keys) {
      const std::string key = Trim(raw);
      if (!Q(key).startsWith(prefix, Qt::CaseInsensitive)) continue;
      // "#13" marks a line break inside a one-line INI value. It becomes CR here and a line feed
      // in ApplyTranslation, so "a#13b" shows as two lines.
      ApplyTranslation(key, ReplaceAll(ini.ReadString("Translations", key, ""), "#13", "\r"));
    }
  } catch (...) {
    // An unreadable language file leaves the window in Polish.
  }
}

}  // namespace kelvano::shell
