#pragma once
// The window's keys while a page has the focus: the page takes every key, so the widget
// that holds the focus for it is watched and the rows of the web view's key table run
// their commands; every other key stays the page's.
#include <QObject>
#include <functional>

class QWidget;

namespace tvx::host {

class WindowContext;

class WebViewKeyFilter : public QObject {
 public:
  struct Conditions {
    std::function<bool()> fileManagerOn;
    std::function<bool()> pictureShown;
  };
  WebViewKeyFilter(WindowContext& context, Conditions conditions, QObject* parent = nullptr);

  // The widget that receives the page's keys.
  void Watch(QWidget* focusOwner);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowContext& ctx_;
  Conditions conditions_;
};

}  // namespace tvx::host
