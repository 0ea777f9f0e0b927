// The text view takes a long report in slices, with the window's events handled between them.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "shell/report_text_view.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// `count` numbered lines of report-like width, joined by '\n'.
QString NumberedLines(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i)
    lines << QString("%1  5785997.770  7500003.420  117.900  0.008  0.013  line %1").arg(i);
  return lines.join('\n');
}

}  // namespace

class ReportTextViewTest : public QObject {
  Q_OBJECT

 private slots:
  void LongTextFillsInSlicesBetweenEvents() {
    ReportTextView view;
    view.setLineWrapMode(QPlainTextEdit::NoWrap);  // as the window has it
    view.show();
    const QString text = NumberedLines(600000);
    QSignalSpy filled(&view, &ReportTextView::Filled);
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();
    view.Fill(text);
    QVERIFY(view.IsFilling());
    QVERIFY(view.isReadOnly());
    QVERIFY(view.document()->blockCount() > 1);  // the first slice at once
    QVERIFY(filled.wait(60000));
    QVERIFY(!view.IsFilling());
    QVERIFY(!view.isReadOnly());
    QVERIFY(ticks > 3);  // the event loop ran between the slices
    // Nothing lost or doubled at the slices' edges.
    QCOMPARE(view.LineCount(), 600000);
    QCOMPARE(view.toPlainText(), text);
    QCOMPARE(view.LineText(123456),
             QString("123456  5785997.770  7500003.420  117.900  0.008  0.013  line 123456"));
    // The lines go a group to a block; the scroll bar spans every line all the same.
    QCOMPARE(view.document()->blockCount(), (600000 + ReportTextView::kLinesPerBlock - 1) /
                                                ReportTextView::kLinesPerBlock);
    QVERIFY(view.verticalScrollBar()->maximum() > 600000 - 100);
    view.resize(view.width() + 50, view.height());  // the control lays out anew
    QVERIFY(view.verticalScrollBar()->maximum() > 600000 - 100);
    // The filled text is no edit of the user's to undo.
    QVERIFY(!view.document()->isUndoAvailable());
    QVERIFY(!view.document()->isModified());
  }

  void FinishFillPutsTheRestInAtOnce() {
    ReportTextView view;
    view.setReadOnly(false);
    const QString text = NumberedLines(100000);
    QSignalSpy filled(&view, &ReportTextView::Filled);
    view.Fill(text);
    QVERIFY(view.IsFilling());
    view.FinishFill();
    QCOMPARE(filled.size(), 1);
    QCOMPARE(view.toPlainText(), text);
    // A new fill replaces a fill under way.
    view.Fill(NumberedLines(100000));
    view.Fill("short\nreport");
    QCOMPARE(view.toPlainText(), QString("short\nreport"));
    QVERIFY(!view.IsFilling());
    QTest::qWait(20);
    QCOMPARE(view.toPlainText(), QString("short\nreport"));
    QVERIFY(!view.isReadOnly());
  }

  void LinesAreAddressedAcrossTheBlocks() {
    ReportTextView view;
    const QString text = NumberedLines(200);
    const QStringList lines = text.split('\n');
    view.Fill(text);
    QVERIFY(!view.IsFilling());
    QVERIFY(view.document()->blockCount() < 10);
    QCOMPARE(view.LineCount(), 200);
    const QString plain = view.toPlainText();
    QCOMPARE(plain, text);
    for (int line : {0, 1, 63, 64, 65, 127, 128, 199}) {
      QCOMPARE(view.LineText(line), lines[line]);
      const int start = view.LineStart(line);
      QCOMPARE(plain.mid(start, view.LineEnd(line) - start), lines[line]);
    }
    QCOMPARE(view.LineStart(200), -1);
    QCOMPARE(view.LineStart(-1), -1);
    QCOMPARE(view.LineText(200), QString());

    // A point's line in a later block is selected whole, the cursor at its start.
    QVERIFY(view.SelectLineStartingWith("130 ", 0));
    QCOMPARE(view.textCursor().selectedText(), lines[130]);
    QCOMPARE(view.textCursor().position(), view.LineStart(130));
    QVERIFY(view.SelectLineStartingWith("64 ", 10));
    QCOMPARE(view.textCursor().selectedText(), lines[64]);
    QVERIFY(!view.SelectLineStartingWith("64 ", 65));  // only from the line given on
    QVERIFY(!view.SelectLineStartingWith("nothing", 0));

    // Lines the user adds count as lines (Enter makes a block, Shift+Enter a separator).
    QTextCursor cursor(view.document());
    cursor.setPosition(view.LineEnd(10));
    cursor.insertText("\nadded by Enter");
    cursor.insertText(QString(QChar::LineSeparator) + "added by Shift+Enter");
    QCOMPARE(view.LineCount(), 202);
    QCOMPARE(view.LineText(11), QString("added by Enter"));
    QCOMPARE(view.LineText(12), QString("added by Shift+Enter"));
    QCOMPARE(view.LineText(130 + 2), lines[130]);
    QCOMPARE(view.toPlainText().split('\n').size(), 202);
  }

  void CopyGivesLineEndsAcrossTheBlocks() {
    ReportTextView view;
    const QString text = NumberedLines(300);
    const QStringList lines = text.split('\n');
    view.Fill(text);
    QTextCursor cursor(view.document());
    cursor.setPosition(view.LineStart(60) + 3);
    cursor.setPosition(view.LineEnd(130), QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    view.copy();
    const QString expected = lines.mid(60, 71).join('\n').mid(3);
    QCOMPARE(QApplication::clipboard()->text(), expected);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QVERIFY(!copied->text().contains(QChar::LineSeparator));
    QVERIFY(!copied->text().contains(QChar::ParagraphSeparator));
    view.selectAll();
    view.copy();
    QCOMPARE(QApplication::clipboard()->text(), text);
  }
};

static RegisterTest<ReportTextViewTest> registered("ReportTextViewTest");

}  // namespace kelvano::shell::test

#include "report_text_view_test.moc"
