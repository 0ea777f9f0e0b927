// The text view takes a long report in slices, with the window's events handled between them.
#include <QElapsedTimer>
#include <QPlainTextEdit>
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
    view.show();
    const QString text = NumberedLines(300000);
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
    QCOMPARE(view.document()->blockCount(), 300000);
    QCOMPARE(view.toPlainText(), text);
    QCOMPARE(view.document()->findBlockByNumber(123456).text(),
             QString("123456  5785997.770  7500003.420  117.900  0.008  0.013  line 123456"));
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
};

static RegisterTest<ReportTextViewTest> registered("ReportTextViewTest");

}  // namespace kelvano::shell::test

#include "report_text_view_test.moc"
