#pragma once
// An append-only builder for long texts (reports, lists, line operations).
#include <QString>

namespace tvx::document {

class cStringBuilder {
 public:
  // An empty text changes nothing.
  void Append(QStringView text) { text_.append(text); }
  // Characters (UTF-16 code units) appended so far.
  qsizetype Length() const { return text_.size(); }
  QString ToString() const { return text_; }
  void Reserve(qsizetype characters) { text_.reserve(characters); }

 private:
  QString text_;
};

}  // namespace tvx::document
