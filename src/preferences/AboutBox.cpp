/*
 * Builds the fixed-height About dialog. Two stacked title labels make a shadowed program name, and
 * below them come the version label, a word-wrapped description and two link labels whose clicks
 * go to a callback supplied by the caller. The constructor fixes the height at 203 and widens the
 * box only when the labels need the room. paintEvent draws two blended header bands and the icon
 * beneath the child labels, and Escape or Space closes the box.
 */
#include "preferences/AboutBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "messages/Catalogs.h"

namespace tvx::preferences {
namespace {

constexpr int kHeaderHeight = 73;

// Each link label passes its href to open; an empty std::function is tolerated. The connection
// uses parent as its context, so it ends when the dialog is destroyed.
QLabel* link(QWidget* parent, const QString& caption, const char* address, const char* name,
             const std::function<void(const QString&)>& open) {
  auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(address), caption), parent);
  l->setObjectName(QLatin1String(name));
  l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  l->setCursor(Qt::PointingHandCursor);
  QObject::connect(l, &QLabel::linkActivated, parent, [open](const QString& a) {
    if (open) open(a);
  });
  return l;
}

}  // namespace

QString ProgramVersion() { return QStringLiteral(TAVRINOX_VERSION); }
QString ReleaseDate() { return QStringLiteral(TAVRINOX_RELEASE_DATE); }
QString VersionText() { return QStringLiteral("Версия ") + ProgramVersion() + QStringLiteral(" от ") + ReleaseDate(); }

QColor BlendColumn(QColor first, QColor second, double weight) {
  // The weight is clamped to 0..255 before mixing. For example, weight 100 with red channels 118
  // and 223 gives (155·118 + 100·223)/255 = 40590/255 ≈ 159.18, which rounds to 159.
  const double w = std::clamp(weight, 0.0, 255.0);
  const auto mix = [w](int a, int b) { return int(std::lround(((255.0 - w) * a + w * b) / 255.0)); };
  return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()));
}

AboutBox::AboutBox(QWidget* parent, int colourDepth, std::function<void(const QString&)> openLink) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(messages::CatalogEntry(21, 0) + QStringLiteral("Tavrinox"));
  setFixedSize(309, 203);  // 4632 by 3040 twips; wider below when the labels need it

  // At 8 bits or fewer the title uses the palette's disabled text colour and pure blue instead of
  // the pale tints.
  const bool plain = colourDepth <= 8;
  QFont nameFont(QStringLiteral("Verdana"));
  nameFont.setPointSizeF(32.25);
  nameFont.setBold(true);
  // The name twice: a light copy a little lower right under the darker one.
  const QColor shadow = plain ? QApplication::palette().color(QPalette::Disabled, QPalette::Text) : QColor(192, 192, 255);
  const QColor face = plain ? QColor(0, 0, 255) : QColor(128, 128, 255);
  // The shadow label is created first, so the face label, as a later sibling, paints over it. The
  // shadow sits at (88,10) and the face at (86,8).
  for (const auto& [colour, dx, dy, name] : {std::tuple{shadow, 2, 2, "titleShadow"}, std::tuple{face, 0, 0, "title"}}) {
    auto* title = new QLabel(QStringLiteral("Tavrinox"), this);
    title->setObjectName(QLatin1String(name));
    title->setFont(nameFont);
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, colour);
    title->setPalette(p);
    title->adjustSize();
    title->move(86 + dx, 8 + dy);
  }
  auto* version = new QLabel(VersionText(), this);
  version->setObjectName(QStringLiteral("version"));
  version->adjustSize();
  version->move(16, 86);
  QLabel* site = link(this, QStringLiteral("Сайт программы"), kProgramSite, "siteLink", openLink);
  QLabel* mail = link(this, QStringLiteral("Письмо разработчику"), kDeveloperMail, "mailLink", openLink);
  site->adjustSize();
  mail->adjustSize();
  // The box keeps its size unless the desktop's text is too large for it: then it widens
  // rather than cut a label off.
  constexpr int kMargin = 16;
  // For example, a site link 120 wide and a mail link 150 wide need 16+120+32+150+16 = 334, which
  // beats 309, so the box becomes 334 wide. The version label's width with its margins is also
  // taken into account.
  const int width = std::max({309, kMargin + site->width() + 2 * kMargin + mail->width() + kMargin,
                              kMargin + version->width() + kMargin});
  site->move(kMargin, 160);
  // The mail link is right-aligned against the final width, so it stays inside the box however the
  // width was chosen.
  mail->move(width - kMargin - mail->width(), 160);
  auto* description = new QLabel(messages::CatalogEntry(21, 1), this);
  description->setObjectName(QStringLiteral("description"));
  description->setWordWrap(true);
  const int textWidth = width - 2 * kMargin;
  // The description keeps at least 36 pixels of height and grows to whatever its wrapped text
  // needs at the final text width.
  description->setGeometry(kMargin, 108, textWidth, std::max(36, description->heightForWidth(textWidth)));
  setFixedSize(width, 203);
}

void AboutBox::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  // Each pixel column gets its own blended colour. The first weight, 2·x, reaches 255 at x =
  // 127.5, so from column 128 on the header is clamped to the second colour. The band's weight of
  // 1.7·x reaches 255 just after x = 150.
  for (int x = 0; x < width(); ++x) {
    p.setPen(BlendColumn(QColor(118, 156, 216), QColor(223, 232, 246), 2.0 * x));
    p.drawLine(x, 0, x, kHeaderHeight - 1);
    p.setPen(BlendColumn(QColor(57, 112, 199), QColor(130, 164, 220), 1.7 * x));
    // The band covers rows 72 to 74, so it overdraws the header's last row, 72.
    p.drawLine(x, 72, x, 74);
  }
  // Without a window icon, the style's standard file icon is painted in the 64×64 square instead.
  const QIcon icon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : windowIcon();
  icon.paint(&p, QRect(12, 5, 64, 64));
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
  // Escape and Space both close the box as a rejection; every other key gets the default dialog
  // handling.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tvx::preferences
