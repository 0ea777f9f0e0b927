#include "shell/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvano::shell {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FindDialog1");
  setWindowTitle("Znajdź");
  auto* label = new QLabel("Znajdź:", this);
  label->setObjectName("LabelFindText");
  FEdit = new QLineEdit(this);
  FEdit->setObjectName("EditFindText");
  label->setBuddy(FEdit);
  FMatchCase = new QCheckBox("Uwzględniaj wielkość liter", this);
  FMatchCase->setObjectName("CheckBoxMatchCase");
  FFindNext = new QPushButton("Znajdź następny", this);
  FFindNext->setObjectName("ButtonFindNext");
  FFindNext->setDefault(true);
  auto* cancel = new QPushButton("Anuluj", this);
  cancel->setObjectName("ButtonCancel");

  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(FEdit, 0, 1);
  layout->addWidget(FFindNext, 0, 2);
  layout->addWidget(FMatchCase, 1, 0, 1, 2);
  layout->addWidget(cancel, 1, 2);

  // Nothing to look for: the button waits for a text.
  FFindNext->setEnabled(false);
  connect(FEdit, &QLineEdit::textChanged, FFindNext,
          [this](const QString& text) { FFindNext->setEnabled(!text.isEmpty()); });
  connect(FFindNext, &QPushButton::clicked, this, [this] {
    if (!FEdit->text().isEmpty()) emit Find(FEdit->text(), FMatchCase->isChecked());
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::FindText() const { return FEdit->text(); }
bool FindDialog::MatchCase() const { return FMatchCase->isChecked(); }

}  // namespace kelvano::shell
