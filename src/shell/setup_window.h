// The options window: every report option and the numbered report templates. Its controls
// are the option values in force; OK stores them in the settings file, Cancel reloads them.
#pragma once

#include <QDialog>
#include <QMap>

#include "shell/report_document.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace kelvano::shell {

class TKelvanoSetupFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TKelvanoSetupFrm(QWidget* parent = nullptr);

  // The option control of that name (nullptr for an unknown one).
  QWidget* Control(const QString& name) const { return FControls.value(name); }
  QPlainTextEdit* MemoReportTemplate() const { return FMemoReportTemplate; }
  QSpinBox* EditReportTemplate() const;
  QPushButton* ButtonOK() const { return FButtonOK; }
  QPushButton* ButtonCancel() const { return FButtonCancel; }
  QToolButton* ButtonSaveTemplate() const { return FButtonSaveTemplate; }

  // The options as the controls hold them now, with the memo's template.
  ReportSettings CurrentSettings() const;
  // Sets every control from `settings` (the interlocks included) and the memo.
  void ShowSettings(const ReportSettings& settings);

  // Reads the stored options into the controls and loads the current template; a first start
  // stores the template number and the built-in templates.
  void LoadConfig();
  // Writes the stored options; false after a message when the settings file cannot be written.
  bool SaveConfig();
  void LoadTemplate(int number);
  void SaveTemplate();
  void UpdateOptionStates();

  // What the options need, never more than the screen holds (the options page scrolls).
  QSize sizeHint() const override;

 signals:
  // OK was pressed with the refresh box ticked.
  void RefreshRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* MakeControl(const OptionDescription& option);
  QWidget* BuildOptionsTab();
  QWidget* BuildTemplateTab();
  QLabel* LabelFor(const QString& controlName, const QString& labelName);
  void ConnectInterlocks();
  void ButtonOKClick();
  void ButtonCancelClick();

  std::vector<OptionDescription> FOptions;
  QMap<QString, QWidget*> FControls;
  QMap<QString, QLabel*> FLabels;  // by control name
  QTabWidget* FTabs = nullptr;
  QPlainTextEdit* FMemoReportTemplate = nullptr;
  QToolButton* FButtonSaveTemplate = nullptr;
  QPushButton* FButtonOK = nullptr;
  QPushButton* FButtonCancel = nullptr;
  bool FLoading = false;
  bool FSizedOnce = false;
};

}  // namespace kelvano::shell
