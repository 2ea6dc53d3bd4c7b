#pragma once
// Text laid out on printed pages: the page and its text rectangle from the printer's
// figures and the margins, a copy of the document's range laid out at the printer's
// resolution, the page table (which characters each page takes) and the drawing of a page.
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;

namespace tvx::document {

struct MarginsTwips {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The page and where the text goes on it.
struct PrintGeometry {
  int dpiX = 0;
  int dpiY = 0;
  int pageWidth = 0;   // twips
  int pageHeight = 0;  // twips
  // The text's origin in device units from the paper's corner: the margin, or the edge
  // of what the printer can print when that lies further in.
  int originX = 0;
  int originY = 0;
  QRect textRect;  // twips, from the origin
  bool hasRoom() const { return textRect.width() > 0 && textRect.height() > 0; }
};

// a * b / c rounded to the nearest integer (halves away from zero); 0 when c is 0.
int MulDiv(int a, int b, int c);

// paper: the paper's size in device units; unprintable: the printer's offset of its
// printable area from the paper's corner, in device units.
PrintGeometry ComputeGeometry(int dpiX, int dpiY, QSize paper, QPoint unprintable, const MarginsTwips& margins);
// The same from the printer's own figures.
PrintGeometry PrinterGeometry(const QPrinter& printer, const MarginsTwips& margins);

// One printed page: the text rectangle (twips; its bottom is the height the text takes)
// and the characters [start, end) it shows, as positions of the source document.
struct PrintPage {
  QRect rect;
  int start = 0;
  int end = 0;
};

class PagedText {
 public:
  // Lays out [start, end) of source (end -1: to the end of the text) for device.
  PagedText(const QTextDocument& source, int start, int end, QPaintDevice* device, const PrintGeometry& geometry);
  ~PagedText();
  PagedText(const PagedText&) = delete;
  PagedText& operator=(const PagedText&) = delete;

  const std::vector<PrintPage>& pages() const { return pages_; }
  // A page took no character (a line higher than the text rectangle): the pages stop
  // before it.
  bool stuck() const { return stuck_; }
  // Draws page i (from 0) with painter, whose origin is the paper's corner.
  void drawPage(QPainter& painter, int i) const;

 private:
  void paginate(int offset);

  std::unique_ptr<QTextDocument> doc_;
  PrintGeometry geometry_;
  qreal width_ = 0;   // the text rectangle in device units
  qreal height_ = 0;
  std::vector<PrintPage> pages_;
  bool stuck_ = false;
};

}  // namespace tvx::document
