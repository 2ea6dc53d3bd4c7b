#pragma once
// The About box: the program's name, version and description on a painted header, and
// the links to the program's page and to its developer.
#include <QColor>
#include <QDialog>
#include <functional>

namespace tvx::preferences {

// The program's version and release date, fixed when it is built.
QString ProgramVersion();
QString ReleaseDate();
// "Версия 0.1.0 от 13.12.2026"
QString VersionText();

inline constexpr char kProgramSite[] = "https://tavrinox.example.org/";
inline constexpr char kHelpPage[] = "https://tavrinox.example.org/help/";
inline constexpr char kDeveloperMail[] = "mailto:developer@tavrinox.example.org";

// The colour of one header column: a weight w of 255 gives the second colour, each channel
// ((255 - w) * first + w * second) / 255, rounded.
QColor BlendColumn(QColor first, QColor second, double weight);

class AboutBox final : public QDialog {
 public:
  // openLink receives the addresses of the two links; colourDepth picks the plain
  // colours on screens of 8 bits or less.
  AboutBox(QWidget* parent, int colourDepth, std::function<void(const QString&)> openLink);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tvx::preferences
