/*
 * Builds the options dialog, with one tab for the report settings and one for editing report
 * templates, and moves values between its widgets and a ReportSettings object. A table of option
 * descriptions drives it: one widget is made per entry and kept by name in FControls, and the tab
 * builders only place these widgets. ShowSettings and CurrentSettings walk the same table to write
 * and read them as text, so loading, saving and cancelling all go through that pair.
 * UpdateOptionStates then greys out the options that depend on one that is off. The widgets must
 * exist before the tabs are built, and the tabs before signals are connected or settings shown.
 */
#include "shell/setup_window.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "infra/language.h"
#include "shell/message_boxes.h"
#include "shell/qt_text.h"
#include "shell/val_edit.h"

namespace kelvano::shell {

namespace {

// The option whose spin box picks the template; it is the key to both its control and its label.
constexpr const char* kTemplateNumber = "EditReportTemplate";
// The largest size the window asks for without a screen to measure: a 1366 x 768 screen at
// 100 % scaling less a task bar and the title bar.
constexpr QSize kLargestSize(1340, 680);
// Room left on the screen for the window frame, the title bar and a task bar.
constexpr QSize kFrameAllowance(26, 88);

// For a free area of 1366 x 768 this gives 1340 x 680, the same as the fallback; a task bar 40
// high that the screen already leaves out makes it 1340 x 640.
QSize RoomOn(const QScreen* screen) {
  return screen ? screen->availableGeometry().size() - kFrameAllowance : kLargestSize;
}

// A scrolling page that asks for the room its content needs; it can still shrink to a strip.
class ScrollingPage : public QScrollArea {
 public:
  // The scroll area takes ownership of the content and stretches it when there is more room than
  // it needs.
  ScrollingPage(QWidget* content, const char* name) {
    setObjectName(name);
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
  }

  QSize sizeHint() const override {
    // The bar's width is counted even when no bar is needed, so that a window too low for the
    // content gets a vertical bar without also losing width and needing a horizontal one.
    const int bar = verticalScrollBar()->sizeHint().width();
    return widget()->sizeHint() + QSize(2 * frameWidth() + bar, 2 * frameWidth());
  }
  // A fixed floor, independent of the content, is what lets the dialog be made smaller than
  // sizeHint() asks for.
  QSize minimumSizeHint() const override { return QSize(160, 120); }
};

// A tooltip for the control of that name. The name must be in the option table, because the
// constructor uses the looked-up control without a check.
struct Hint {
  const char* control;
  const char* text;
};

const Hint kHints[] = {
    {"CheckBoxAvCoord",
     "W przypadku wielokrotnego pomiaru tego samego punktu, \r\nwspółrzędne są uśredniane i "
     "generowane jest zestawienie punktów uśrednionych."},
    {"CheckBoxReduceELH",
     "Jeśli włączone współrzędne i wektory WGS84 odnoszą się do punktu,\r\nw przeciwnym razie "
     "odnoszą się do odbiornika (nie uwzględniają wysokości anteny)."},
    {"CheckBoxUseCRD",
     "Współrzędne wynikowe nie są pobierane z pliku RW5, \r\ntylko z bazy współrzędnych "
     "programu SurvCE zapisanej w pliku CRD."},
    {"CheckBoxUseLOC",
     "Program sprawdza, czy istnieje plik INF (SurvCE) i w razie potrzeby generuje\r\n"
     "zestawienie punktów dostosowania (lokalizacja) na podstawie plików SYS i LOC."},
    {"SpinEditDefECount",
     "Liczba epok wyświetlana w raporcie, jeśli w pliku RAW brak informacji na ten temat.\r\n"
     "Należy wpisać wartość ustawioną w oprogramowaniu kontrolera."},
    {"CheckBoxDisplayElevationMask",
     "Wyświetla dodatkową kolumnę EMA (Elevation Mask Angle, kąt odcięcia horyzontu)"},
};

// Sets a radio button, also to unchecked (which an exclusive group would refuse).
void SetRadio(QRadioButton* radio, bool checked) {
  // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is lifted for
  // the change and then put back. Meanwhile checking one button does not uncheck its neighbours:
  // every button of a group has to be given its own value, as ShowSettings does.
  const bool exclusive = radio->autoExclusive();
  radio->setAutoExclusive(false);
  radio->setChecked(checked);
  radio->setAutoExclusive(exclusive);
}

// The control's value in the text form ReportSettings takes: "1" or "0" for buttons, the typed
// text for fields. A widget of another type gives an empty string.
QString ValueOf(QWidget* control) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "1" : "0";
  if (auto* radio = qobject_cast<QRadioButton*>(control)) return radio->isChecked() ? "1" : "0";
  if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return {};
}

// The reverse of ValueOf. Only "1" checks a button; any other text unchecks it. Text that is not a
// number becomes 0 in a spin box, which then clamps it to its range, so with a minimum of 1 it
// shows 1.
void SetValueOf(QWidget* control, const QString& value) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(value == "1");
  else if (auto* radio = qobject_cast<QRadioButton*>(control)) SetRadio(radio, value == "1");
  else if (auto* spin = qobject_cast<QSpinBox*>(control)) spin->setValue(value.toInt());
  else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value);
}

QGroupBox* Group(const char* name, const char* caption) {
  auto* group = new QGroupBox(QString::fromUtf8(caption));
  group->setObjectName(name);
  return group;
}

}  // namespace

TKelvanoSetupFrm::TKelvanoSetupFrm(QWidget* parent) : QDialog(parent), FOptions(OptionDescriptions()) {
  setObjectName("KelvanoSetupFrm");
  setWindowTitle("Opcje");
  // All controls come first, since the hints, both tab builders and the bottom panel fetch them
  // from FControls by name.
  for (const OptionDescription& option : FOptions) FControls.insert(Q(option.name), MakeControl(option));
  for (const Hint& hint : kHints) 
    FControls.value(hint.control)->setToolTip(QString::fromUtf8(hint.text).replace("\r\n", "\n"));

  FTabs = new QTabWidget(this);
  FTabs->setObjectName("PageControl1");
  // Only this tab is wrapped in a scrolling page; the template tab's text field scrolls by itself.
  FTabs->addTab(new ScrollingPage(BuildOptionsTab(), "TabSheetOptions"), "Opcje");
  FTabs->addTab(BuildTemplateTab(), "Szablon raportu");

  auto* bottom = new QWidget(this);
  bottom->setObjectName("PanelBottom");
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  // This option is placed beside the buttons rather than on a tab, so it stays in view whichever
  // tab is open.
  bottomLayout->addWidget(FControls.value("CheckBoxAutoRefresh"));
  bottomLayout->addStretch();
  FButtonOK = new QPushButton("OK", bottom);
  FButtonOK->setObjectName("ButtonOK");
  FButtonOK->setDefault(true);
  FButtonCancel = new QPushButton("Anuluj", bottom);
  FButtonCancel->setObjectName("ButtonCancel");
  bottomLayout->addWidget(FButtonOK);
  bottomLayout->addWidget(FButtonCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTabs);
  layout->addWidget(bottom);

  connect(FButtonOK, &QPushButton::clicked, this, &TKelvanoSetupFrm::ButtonOKClick);
  connect(FButtonCancel, &QPushButton::clicked, this, &TKelvanoSetupFrm::ButtonCancelClick);
  connect(FButtonSaveTemplate, &QToolButton::clicked, this, &TKelvanoSetupFrm::SaveTemplate);
  // Choosing another number replaces the text in the template field, including edits not saved
  // yet. While FLoading is set the text comes from the settings being shown, so no template is
  // fetched.
  connect(EditReportTemplate(), &QSpinBox::valueChanged, this, [this](int number) {
    if (!FLoading) LoadTemplate(number);
  });
  ConnectInterlocks();
  // 0 until the first LoadConfig: a settings file without a number is a first start.
  EditReportTemplate()->setMinimum(0);
  // Fills the controls with the default settings, so the dialog holds usable values even before
  // LoadConfig is called.
  ShowSettings(ReportSettings());
}

// Width and height are limited separately: a wish of 1000 x 900 with room for 1340 x 680 gives
// 1000 x 680.
QSize TKelvanoSetupFrm::sizeHint() const { return QDialog::sizeHint().boundedTo(RoomOn(screen())); }

void TKelvanoSetupFrm::showEvent(QShowEvent* event) {
  // The first showing takes the size the options need (Qt would stop at two thirds of the
  // screen); the buttons stay on the screen: the window never exceeds it, the page scrolls.
  if (!FSizedOnce) resize(sizeHint());
  // Later showings keep the size the user gave the window.
  FSizedOnce = true;
  const QSize room = RoomOn(screen());
  // Checked at every showing, not just the first, because the window may have come to a smaller
  // screen since. It precedes the base class's handler so that the dialog is placed with its final
  // size.
  if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
  QDialog::showEvent(event);
}

// The option must be described as a SpinEdit; for any other kind the cast gives null, and the
// callers use the result unchecked.
QSpinBox* TKelvanoSetupFrm::EditReportTemplate() const {
  return qobject_cast<QSpinBox*>(FControls.value(kTemplateNumber));
}

// Makes the widget for one table entry, without a parent: adding it to a layout later gives it
// one. A new OptionKind needs its own case here, since the control is used right after the switch.
QWidget* TKelvanoSetupFrm::MakeControl(const OptionDescription& option) {
  QWidget* control = nullptr;
  switch (option.kind) {
    case OptionKind::CheckBox:
      control = new QCheckBox(Q(option.caption));
      break;
    case OptionKind::RadioButton:
      control = new QRadioButton(Q(option.caption));
      break;
    case OptionKind::SpinEdit: {
      auto* spin = new QSpinBox;
      spin->setRange(option.minValue, option.maxValue);
      control = spin;
      break;
    }
    case OptionKind::Edit:
      control = new QLineEdit;
      break;
    case OptionKind::NumericEdit:
      control = new TValEdit;
      break;
  }
  control->setObjectName(Q(option.name));
  // Check boxes and radio buttons show their caption themselves; the other kinds get a separate
  // label, kept under the control's name for LabelFor and for greying out together with the field.
  if (option.kind == OptionKind::SpinEdit || option.kind == OptionKind::Edit ||
      option.kind == OptionKind::NumericEdit) {
    auto* label = new QLabel(Q(option.caption));
    label->setBuddy(control);
    FLabels.insert(Q(option.name), label);
  }
  return control;
}

// Names the label made by MakeControl and hands it over for placing. `controlName` must be a spin
// box or an edit field, as buttons have no entry in FLabels.
QLabel* TKelvanoSetupFrm::LabelFor(const QString& controlName, const QString& labelName) {
  QLabel* label = FLabels.value(controlName);
  label->setObjectName(labelName);
  return label;
}

QWidget* TKelvanoSetupFrm::BuildOptionsTab() {
  // Names are looked up as plain strings, so renaming an option in the table means changing it
  // here, in the hints and in the interlocks too.
  auto c = [this](const char* name) { return FControls.value(name); };
  auto* page = new QWidget;
  page->setObjectName("PanelOptions");

  // Left column: style, report sections, averaging, control measurements, SurvCE files.
  auto* style = Group("GroupBoxReportStyle", "Styl raportu");
  auto* styleLayout = new QHBoxLayout(style);
  styleLayout->addWidget(c("RadioButtonTxtMode"));
  styleLayout->addWidget(c("RadioButtonHtmlMode"));
  styleLayout->addStretch();

  auto* sections = Group("GroupBoxSections", "Zawartość raportu");
  auto* sectionsLayout = new QGridLayout(sections);
  const char* sectionBoxes[] = {"CheckBoxEQ", "CheckBoxES", "CheckBoxPJ", "CheckBoxDT",
                                "CheckBoxDTnowgs", "CheckBoxHA", "CheckBoxVA", "CheckBoxCS",
                                "CheckBoxBP", "CheckBoxBPinu", "CheckBoxCalcPts"};
  int row = 0;
  for (const char* name : sectionBoxes) {
    // The two dependent boxes sit in column 1, and the others start in column 0 and span both.
    // CheckBoxDTnowgs, fifth in the list, thus lands in row 4, column 1, right below CheckBoxDT,
    // which enables it.
    const bool dependent = QByteArray(name) == "CheckBoxDTnowgs" || QByteArray(name) == "CheckBoxBPinu";
    sectionsLayout->addWidget(c(name), row++, dependent ? 1 : 0, 1, dependent ? 1 : 2);
  }
  // The otherwise empty column 0 is what indents the dependent boxes.
  sectionsLayout->setColumnMinimumWidth(0, 16);

  auto* averaging = Group("GroupBoxAverage", "Pomiary wielokrotne i kontrolne");
  auto* averagingLayout = new QGridLayout(averaging);
  // Same indent as above: rows 1 to 4 depend on CheckBoxAvCoord in row 0, rows 6 and 7 on
  // CheckBoxCtrlPtsCoord in row 5. UpdateOptionStates enables them in the same way.
  averagingLayout->setColumnMinimumWidth(0, 16);
  averagingLayout->addWidget(c("CheckBoxAvCoord"), 0, 0, 1, 3);
  averagingLayout->addWidget(LabelFor("ValEditACRadius", "LabelACRadius"), 1, 1);
  averagingLayout->addWidget(c("ValEditACRadius"), 1, 2);
  averagingLayout->addWidget(c("CheckBoxAvCoordUseH"), 2, 1, 1, 2);
  averagingLayout->addWidget(c("CheckBoxAvCoordUseRMS"), 3, 1, 1, 2);
  averagingLayout->addWidget(c("CheckBoxAvRepByDay"), 4, 1, 1, 2);
  averagingLayout->addWidget(c("CheckBoxCtrlPtsCoord"), 5, 0, 1, 3);
  averagingLayout->addWidget(LabelFor("EditCtrlPtSuffix", "LabelCtrlPtSuffix"), 6, 1);
  averagingLayout->addWidget(c("EditCtrlPtSuffix"), 6, 2);
  averagingLayout->addWidget(c("CheckBoxCtrRepByDay"), 7, 1, 1, 2);

  auto* survce = Group("GroupBoxSurvCE", "SurvCE");
  auto* survceLayout = new QGridLayout(survce);
  survceLayout->addWidget(c("CheckBoxUseCRD"), 0, 0, 1, 2);
  survceLayout->addWidget(c("CheckBoxUseLOC"), 1, 0, 1, 2);
  survceLayout->addWidget(LabelFor("SpinEditDefECount", "LabelDefECount"), 2, 0);
  survceLayout->addWidget(c("SpinEditDefECount"), 2, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(style);
  left->addWidget(sections);
  left->addWidget(averaging);
  left->addWidget(survce);
  left->addStretch();

  // Right column: WGS 84 coordinates, point columns, precisions, display, saving.
  auto* wgs = Group("GroupBoxWGS84", "Współrzędne WGS 84");
  auto* wgsLayout = new QVBoxLayout(wgs);
  for (const char* name : {"RadioButtonCoGeo", "RadioButtonCoCar", "RadioButtonCoCarD",
                           "CheckBoxReduceELH"})
    wgsLayout->addWidget(c(name));

  auto* columns = Group("GroupBoxPointColumns", "Pikiety");
  auto* columnsLayout = new QVBoxLayout(columns);
  for (const char* name : {"CheckBoxAH", "CheckBoxDate", "CheckBoxGMT", "CheckBoxCode",
                           "CheckBoxDisplayWGS", "CheckBoxDisplayElevationMask"})
    columnsLayout->addWidget(c(name));

  auto* errors = Group("GroupBoxErrors", "Błędy położenia i wysokości");
  auto* errorsLayout = new QGridLayout(errors);
  errorsLayout->addWidget(c("RadioButtonRMS"), 0, 0);
  errorsLayout->addWidget(c("RadioButtonMp"), 0, 1);
  errorsLayout->addWidget(c("CheckBoxPtLstRMS"), 1, 0, 1, 2);

  auto* display = Group("GroupBoxDisplay", "Wyświetlanie");
  auto* displayLayout = new QGridLayout(display);
  auto* precision = new QLabel("Precyzja wyświetlania:");
  precision->setObjectName("LabelPrecision");
  displayLayout->addWidget(precision, 0, 0, 1, 6);
  // Short texts replace the table's captions, since the heading above the row already says what
  // the numbers are.
  LabelFor("SpinEditPrecXY", "LabelPrecXY")->setText(" XY:");
  LabelFor("SpinEditPrecH", "LabelPrecH")->setText("H:");
  LabelFor("SpinEditPrecBL", "LabelPrecBL")->setText("BL:");
  // Labels and fields alternate over six columns: XY in 0 and 1, H in 2 and 3, BL in 4 and 5. The
  // heading spans all six, and the row below divides them four to two.
  int column = 0;
  for (const char* name : {"SpinEditPrecXY", "SpinEditPrecH", "SpinEditPrecBL"}) {
    displayLayout->addWidget(FLabels.value(name), 1, column++, Qt::AlignRight);
    displayLayout->addWidget(c(name), 1, column++);
  }
  displayLayout->addWidget(LabelFor("EditDefElevationMaskAngle", "LabelDefElevationMaskAngle"), 2, 0, 1, 4);
  displayLayout->addWidget(c("EditDefElevationMaskAngle"), 2, 4, 1, 2);

  auto* saving = Group("GroupBoxTxtSave", "Zapis pliku z raportem");
  auto* savingLayout = new QVBoxLayout(saving);
  savingLayout->addWidget(c("RadioButtonTxtSaveAs"));
  savingLayout->addWidget(c("RadioButtonTxtSaveDef"));
  // Both captions from the option table are replaced here, so changing them there has no effect on
  // this window.
  qobject_cast<QRadioButton*>(c("RadioButtonTxtSaveDef"))->setText(
      "Zapisz plik TXT/HTML o tej samej nazwie i w tym samym folderze co plik źródłowy RAW");
  qobject_cast<QRadioButton*>(c("RadioButtonTxtSaveAs"))->setText(
      "Wyświetl okno dialogowe \"Zapisz jako...\"");

  auto* right = new QVBoxLayout;
  right->addWidget(wgs);
  right->addWidget(columns);
  right->addWidget(errors);
  right->addWidget(display);
  right->addWidget(saving);
  right->addStretch();

  // Equal stretch factors share extra width evenly between the columns. Adding the two layouts
  // here also makes the page the parent of their group boxes.
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);
  return page;
}

// Also creates FButtonSaveTemplate and FMemoReportTemplate, which the constructor connects and
// fills afterwards.
QWidget* TKelvanoSetupFrm::BuildTemplateTab() {
  auto* page = new QWidget;
  page->setObjectName("TabSheetTemplate");
  auto* panel = new QWidget(page);
  panel->setObjectName("PanelTemplate");
  FButtonSaveTemplate = new QToolButton(panel);
  FButtonSaveTemplate->setObjectName("ButtonSaveTemplate");
  FButtonSaveTemplate->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  FButtonSaveTemplate->setToolTip("Zapisz szablon");
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(FButtonSaveTemplate);
  panelLayout->addWidget(LabelFor(kTemplateNumber, "LabelReportTemplate"));
  panelLayout->addWidget(EditReportTemplate());
  panelLayout->addStretch();

  FMemoReportTemplate = new QPlainTextEdit(page);
  FMemoReportTemplate->setObjectName("MemoReportTemplate");
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  FMemoReportTemplate->setFont(mono);
  // Without wrapping, one row on the screen is one line of the template.
  FMemoReportTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(panel);
  layout->addWidget(FMemoReportTemplate);
  return page;
}

// These boxes use clicked, which setChecked() does not emit, so only the user's clicks get here;
// code that sets the boxes has to call UpdateOptionStates itself, as ShowSettings does.
void TKelvanoSetupFrm::ConnectInterlocks() {
  for (const char* name : {"CheckBoxDT", "CheckBoxBP", "CheckBoxAvCoord", "CheckBoxCalcPts",
                           "CheckBoxCtrlPtsCoord"})
    connect(qobject_cast<QCheckBox*>(FControls.value(name)), &QCheckBox::clicked, this,
            &TKelvanoSetupFrm::UpdateOptionStates);
  // Despite their names these two are cast to check boxes, so the option table has to describe
  // them as such. Qt does not make check boxes exclusive by itself, hence the two connections
  // below.
  auto* coCar = qobject_cast<QCheckBox*>(FControls.value("RadioButtonCoCar"));
  auto* coCarD = qobject_cast<QCheckBox*>(FControls.value("RadioButtonCoCarD"));
  // Checking one unchecks the other, whose own toggled(false) then does nothing, so the calls end
  // there. Unchecking one leaves the other alone: both may be off.
  connect(coCar, &QCheckBox::toggled, this, [coCarD](bool on) {
    if (on) coCarD->setChecked(false);
  });
  connect(coCarD, &QCheckBox::toggled, this, [coCar](bool on) {
    if (on) coCar->setChecked(false);
  });
}

// Brings the enabled state of dependent controls in line with the boxes they depend on. A disabled
// control keeps its value, and CurrentSettings still reads it.
void TKelvanoSetupFrm::UpdateOptionStates() {
  auto checked = [this](const char* name) {
    return qobject_cast<QCheckBox*>(FControls.value(name))->isChecked();
  };
  FControls.value("CheckBoxDTnowgs")->setEnabled(checked("CheckBoxDT"));
  FControls.value("CheckBoxBPinu")->setEnabled(checked("CheckBoxBP"));
  const bool averaging = checked("CheckBoxAvCoord");
  FLabels.value("ValEditACRadius")->setEnabled(averaging);
  for (const char* name : {"ValEditACRadius", "CheckBoxAvCoordUseH", "CheckBoxAvCoordUseRMS"})
    FControls.value(name)->setEnabled(averaging);
  // The choice moves to RadioButtonCoCar before RadioButtonCoCarD is disabled; otherwise a checked
  // box would stay on that the user could not turn off. With CheckBoxBP off and RadioButtonCoCarD
  // on, the result is RadioButtonCoCar on and RadioButtonCoCarD off and greyed.
  if (!checked("CheckBoxBP") && checked("RadioButtonCoCarD")) {
    qobject_cast<QCheckBox*>(FControls.value("RadioButtonCoCar"))->setChecked(true);
    qobject_cast<QCheckBox*>(FControls.value("RadioButtonCoCarD"))->setChecked(false);
  }
  FControls.value("RadioButtonCoCarD")->setEnabled(checked("CheckBoxBP"));
  const bool control = checked("CheckBoxCtrlPtsCoord");
  FLabels.value("EditCtrlPtSuffix")->setEnabled(control);
  FControls.value("EditCtrlPtSuffix")->setEnabled(control);
  FControls.value("CheckBoxAvRepByDay")->setEnabled(averaging);
  FControls.value("CheckBoxCtrRepByDay")->setEnabled(control);
}

// Starts from a fresh ReportSettings, so a value that SetValue refuses leaves the one a new object
// begins with. The template number is one of the options and is read in the loop; only the
// template's text needs a step of its own.
ReportSettings TKelvanoSetupFrm::CurrentSettings() const {
  ReportSettings settings;
  // A control holding a value of the wrong form keeps the value it had.
  for (const OptionDescription& option : FOptions)
    (void)settings.SetValue(option.name, S(ValueOf(FControls.value(Q(option.name)))));
  settings.SetTemplateLines(LinesOfText(FMemoReportTemplate->toPlainText()));
  return settings;
}

// Puts `settings` into the controls without setting off their connections, then updates the
// dependent states once at the end.
void TKelvanoSetupFrm::ShowSettings(const ReportSettings& settings) {
  FLoading = true;
  for (const OptionDescription& option : FOptions) {
    QWidget* control = FControls.value(Q(option.name));
    // Blocked for one control at a time, until the end of the loop's turn. Otherwise a new
    // template number could reload the text, and checking one coordinate box would uncheck the
    // other halfway through.
    const QSignalBlocker blocker(control);
    SetValueOf(control, Q(settings.Value(option.name)));
  }
  FMemoReportTemplate->setPlainText(TextOfLines(settings.TemplateLines()));
  FLoading = false;
  // Needed here because the signals were blocked. It can also change a value just shown:
  // RadioButtonCoCarD stored as on with CheckBoxBP off ends up as RadioButtonCoCar.
  UpdateOptionStates();
}

// Loads over the values now in the controls. If loading throws, the message is shown and the
// dialog goes on with whatever `settings` holds by then.
void TKelvanoSetupFrm::LoadConfig() {
  ReportSettings settings = CurrentSettings();
  try {
    settings.Load(LanguageName());
  } catch (const std::exception& e) {
    ShowError(this, Q(e.what()));
  }
  ShowSettings(settings);
  // Comes after ShowSettings and with signals on: if the first load leaves the number at 0,
  // raising the minimum turns it into 1, and that change loads template 1 into the text field.
  EditReportTemplate()->setMinimum(1);
}

// Failures are reported to the user here, so a caller needs the result only to decide how to go
// on.
bool TKelvanoSetupFrm::SaveConfig() {
  try {
    CurrentSettings().Save();
    return true;
  } catch (const std::exception& e) {
    ShowError(this, Q(e.what()));
    return false;
  }
}

// Uses a separate settings object and takes just the template's lines from it, so the options in
// the dialog stay as they are.
void TKelvanoSetupFrm::LoadTemplate(int number) {
  ReportSettings store;
  store.LoadTemplate(number);
  FMemoReportTemplate->setPlainText(TextOfLines(store.TemplateLines()));
}

void TKelvanoSetupFrm::SaveTemplate() {
  try {
    // The settings object carries both the number shown and the text in the field, so no argument
    // is needed.
    CurrentSettings().SaveTemplate();
  } catch (const std::exception& e) {
    ShowError(this, Q(e.what()));
  }
}

void TKelvanoSetupFrm::ButtonOKClick() {
  // Saving comes before the signal, so that a refresh it triggers can read what was just stored.
  SaveConfig();
  if (qobject_cast<QCheckBox*>(FControls.value("CheckBoxAutoRefresh"))->isChecked())
    emit RefreshRequested();
  accept();
}

void TKelvanoSetupFrm::ButtonCancelClick() {
  // Puts the stored settings back over the user's edits, because the same dialog object can be
  // shown again.
  LoadConfig();
  reject();
}

}  // namespace kelvano::shell
