#pragma once
// Printing the page a window's web view shows, through the browser engine's own printing.
class QPrinter;
class QWidget;

namespace tvx::webview {

// Prints the page shown by the web view inside window on printer and returns once the
// engine is done; false when the window shows no page or the engine could not print it.
bool PrintShownPage(QWidget* window, QPrinter& printer);

}  // namespace tvx::webview
