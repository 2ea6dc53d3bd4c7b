// The editor's printing: the text (or the selection) laid out on the printer's pages
// with the control's margins, and the pages sent one by one.
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <optional>

#include "document/HSRichEdit.h"
#include "platform/Dialogs.h"

namespace tvx::document {

namespace {

const QString kUntitledJob = QStringLiteral("Text\\RTF Document");

}  // namespace

void HSRichEdit::SetPageMargins(int left, int top, int right, int bottom) {
  // The printed page's width stays; its text gets what the new margins leave.
  const int pageWidth = pageTextWidthTwips_ + margins_.left + margins_.right;
  margins_ = MarginsTwips{left, top, right, bottom};
  SetPageTextWidthTwips(pageWidth - left - right);
}

void HSRichEdit::GetPageMargins(int& left, int& top, int& right, int& bottom) const {
  left = margins_.left;
  top = margins_.top;
  right = margins_.right;
  bottom = margins_.bottom;
}

bool HSRichEdit::PrintSetup(platform::Dialogs& dialogs, QPrinter& printer) {
  platform::PrintDialogRequest request;
  request.printer = &printer;
  request.setupOnly = true;
  if (!dialogs.printDialog(request)) return false;
  PrinterChanged();
  return true;
}

HSRichEdit::PrintResult HSRichEdit::PrintDoc(const QString& title, platform::Dialogs& dialogs, QPrinter& printer) {
  int start = 0, end = 0;
  GetSelection(start, end);
  platform::PrintDialogRequest request;
  request.printer = &printer;
  request.selection = start != end;
  if (!dialogs.printDialog(request)) return PrintResult::Cancelled;
  PrinterChanged();
  // What is printed follows the selection, whatever range the dialog offered.
  const PrintResult result = PrintDocDC(printer, title, 0, 0);
  progressType_ = 0;
  RefreshMe();
  return result;
}

HSRichEdit::PrintResult HSRichEdit::PrintDocDC(QPrinter& printer, const QString& title, int firstPage, int lastPage) {
  progressType_ = 3;
  stopPrinting_ = false;
  lastPrintPages_.clear();
  printer.setDocName(title.isEmpty() ? kUntitledJob : title);
  int start = 0, end = 0;
  GetSelection(start, end);
  if (start == end) {
    start = 0;
    end = -1;
  }
  const int length = textEnd();
  const PrintGeometry geometry = PrinterGeometry(printer, margins_);
  std::optional<PagedText> paged;
  if (length > 0) {
    if (!geometry.hasRoom()) return PrintResult::NoRoom;
    paged.emplace(*doc_, start, end, &printer, geometry);
    if (paged->stuck()) return PrintResult::NoRoom;
    lastPrintPages_ = paged->pages();
  }
  const int count = int(lastPrintPages_.size());
  if (firstPage < 1) firstPage = 1;
  if (firstPage > count) firstPage = count;
  if (lastPage < 1 || lastPage > count) lastPage = count;

  Q_EMIT ProgressStatus(-1, -1);
  if (count == 0) {
    // Nothing to put on paper: no job at all (a job always has a page).
    Q_EMIT ProgressStatus(length, length);
    return PrintResult::Printed;
  }
  QPainter painter;
  if (!painter.begin(&printer)) return PrintResult::JobFailed;
  for (int page = firstPage; page <= lastPage; ++page) {
    if (page > firstPage && !printer.newPage()) {
      painter.end();
      return PrintResult::JobFailed;
    }
    paged->drawPage(painter, page - 1);
    Q_EMIT ProgressStatus(lastPrintPages_[size_t(page - 1)].end, length);
    if (stopPrinting_ && page < lastPage) {
      printer.abort();
      painter.end();
      return PrintResult::Stopped;
    }
  }
  Q_EMIT ProgressStatus(length, length);
  painter.end();
  return PrintResult::Printed;
}

}  // namespace tvx::document
