#include "document/PagedText.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tvx::document {

int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  const long long product = static_cast<long long>(a) * b;
  const long long half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long q = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -q : q);
}

PrintGeometry ComputeGeometry(int dpiX, int dpiY, QSize paper, QPoint unprintable, const MarginsTwips& m) {
  PrintGeometry g;
  g.dpiX = std::max(dpiX, 1);
  g.dpiY = std::max(dpiY, 1);
  g.pageWidth = MulDiv(paper.width(), 1440, g.dpiX);
  g.pageHeight = MulDiv(paper.height(), 1440, g.dpiY);
  // Device units start where the printer can print; a margin inside that strip puts the
  // text at its edge instead of off the paper.
  const int x = std::max(MulDiv(m.left, g.dpiX, 1440) - unprintable.x(), 0);
  const int y = std::max(MulDiv(m.top, g.dpiY, 1440) - unprintable.y(), 0);
  g.originX = x + unprintable.x();
  g.originY = y + unprintable.y();
  g.textRect = QRect(QPoint(0, 0), QSize(g.pageWidth - m.right - m.left, g.pageHeight - m.bottom - m.top));
  return g;
}

PrintGeometry PrinterGeometry(const QPrinter& printer, const MarginsTwips& margins) {
  const int dpi = printer.resolution();
  QPageLayout layout = printer.pageLayout();
  const QSize paper = layout.fullRectPixels(dpi).size();
  layout.setUnits(QPageLayout::Point);
  const QMarginsF minimum = layout.minimumMargins();
  const QPoint unprintable(qRound(minimum.left() * dpi / 72.0), qRound(minimum.top() * dpi / 72.0));
  return ComputeGeometry(dpi, dpi, paper, unprintable, margins);
}

namespace {

qreal ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

PagedText::PagedText(const QTextDocument& source, int start, int end, QPaintDevice* device,
                     const PrintGeometry& geometry)
    : doc_(std::make_unique<QTextDocument>()), geometry_(geometry) {
  const int length = source.characterCount() - 1;
  start = std::clamp(start, 0, length);
  end = end < 0 ? length : std::clamp(end, start, length);
  // The layout keeps its page height in 64ths of a device unit: on the same grid, the
  // pages' tops here are exactly the layout's, however many pages there are.
  const auto onGrid = [](qreal v) { return std::floor(v * 64.0) / 64.0; };
  width_ = onGrid(geometry.textRect.width() * qreal(geometry.dpiX) / 1440.0);
  height_ = onGrid(geometry.textRect.height() * qreal(geometry.dpiY) / 1440.0);

  // Everything that shapes the layout is set before the text goes in, so that the text
  // is laid out once, at the printer's resolution.
  doc_->setDefaultFont(source.defaultFont());
  QTextOption option = source.defaultTextOption();
  // Lines break at the page's edge, a word longer than a line too.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Tab stops are kept in pixels of the screen the editor shows them on.
  option.setTabStopDistance(option.tabStopDistance() * geometry.dpiX / ScreenDpi());
  doc_->setDefaultTextOption(option);
  doc_->setDocumentMargin(0);
  doc_->documentLayout()->setPaintDevice(device);
  doc_->setPageSize(QSizeF(width_, height_));
  if (width_ > 0 && height_ > 0 && end > start) {
    QTextCursor range(const_cast<QTextDocument*>(&source));
    range.setPosition(start);
    range.setPosition(end, QTextCursor::KeepAnchor);
    QTextCursor(doc_.get()).insertFragment(range.selection());
    paginate(start);
  }
}

PagedText::~PagedText() = default;

// Each line lies on one page (the layout moves a line that would cross a page's bottom
// to the next page); a page starts with the first character of its first line.
void PagedText::paginate(int offset) {
  QAbstractTextDocumentLayout* layout = doc_->documentLayout();
  doc_->pageCount();  // the whole text is laid out now
  const int length = doc_->characterCount() - 1;
  const auto twips = [this](qreal device) { return int(std::lround(device * 1440.0 / geometry_.dpiY)); };
  int page = -1;
  qreal used = 0;
  const auto closePage = [&](int nextStart) {
    if (page < 0) return;
    pages_.back().end = offset + nextStart;
    pages_.back().rect = QRect(0, 0, geometry_.textRect.width(), twips(used));
  };
  // The text cannot be put on these pages: the pages end before the line at lineStart.
  const auto stop = [&](int lineStart) {
    stuck_ = true;
    closePage(lineStart);
    if (!pages_.empty() && pages_.back().start == pages_.back().end) pages_.pop_back();
  };
  for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    const qreal blockTop = layout->blockBoundingRect(block).top();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const int lineStart = block.position() + line.textStart();
      const qreal top = blockTop + line.y();
      const int onPage = int(std::floor((top + 0.5) / height_));
      if (onPage != page) {
        // A page the layout left without a line would print nothing while the text
        // goes on: a line higher than the page was put there.
        if (onPage != page + 1) return stop(lineStart);
        closePage(lineStart);
        page = onPage;
        pages_.push_back(PrintPage{QRect(), offset + lineStart, 0});
        used = 0;
      }
      const qreal bottom = top + line.height() - page * height_;
      if (bottom > height_ + 0.5) return stop(lineStart);
      used = std::max(used, bottom);
    }
  }
  closePage(length);
  // A last page with nothing but the empty paragraph after a final line break is not printed.
  if (pages_.size() > 1 && pages_.back().start == pages_.back().end) {
    pages_.pop_back();
    pages_.back().end = offset + length;
  }
}

void PagedText::drawPage(QPainter& painter, int i) const {
  if (i < 0 || i >= int(pages_.size())) return;
  const qreal top = i * height_;
  painter.save();
  painter.translate(geometry_.originX, geometry_.originY);
  // Only this page's band of the text; the sides stay open for glyphs that reach a little
  // past the line's end.
  painter.setClipRect(QRectF(-geometry_.originX, 0, geometry_.pageWidth * qreal(geometry_.dpiX) / 1440.0, height_));
  painter.translate(0, -top);
  QAbstractTextDocumentLayout::PaintContext context;
  // Lines that only touch the page's top or bottom edge belong to the pages before and
  // after: drawn here too, they would be invisible but in the printed file's text twice.
  context.clip = QRectF(0, top + 0.5, width_, height_ - 1);
  // Text without a colour of its own prints black, whatever the screen shows it in.
  context.palette.setColor(QPalette::Text, Qt::black);
  doc_->documentLayout()->draw(&painter, context);
  painter.restore();
}

}  // namespace tvx::document
