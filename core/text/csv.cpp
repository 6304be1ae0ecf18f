/*
 * Writes and reads comma-separated records. Writing quotes a field only when needed and doubles
 * the quotes inside it. Reading walks a view of the text with a byte position and a line counter.
 * For each field, next picks readQuoted or readPlain, and both leave the position on the comma,
 * line break or end that follows, which next then consumes.
 */
#include "text/csv.h"

namespace csv {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool needsQuotes(std::string_view field) {
  if (field.empty()) return false;
  if (isBlank(field.front()) || isBlank(field.back())) return true;
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendField(std::string& out, std::string_view field) {
  if (!needsQuotes(field)) {
    out.append(field);
    return;
  }
  out += '"';
  // Each quote is doubled, so a"b is written as "a""b".
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void appendRow(std::string& out, std::span<const std::string_view> fields) {
  // A lone empty field would be an empty line, which readers skip.
  if (fields.size() == 1 && fields[0].empty()) {
    out += "\"\"\r\n";
    return;
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    appendField(out, fields[i]);
  }
  out += "\r\n";
}

std::string formatRow(const std::vector<std::string>& fields) {
  std::vector<std::string_view> views(fields.begin(), fields.end());
  std::string out;
  appendRow(out, views);
  return out;
}

bool Reader::atLineBreak() const {
  return pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r');
}

void Reader::skipLineBreak() {
  // Called only on a line break; CR LF is stepped over as one break and counts as one line.
  if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

bool Reader::next(std::vector<std::string>& fields) {
  fields.clear();
  while (atLineBreak()) skipLineBreak();
  // Blank lines were skipped above, so a text that ends in them yields false rather than an empty
  // record.
  if (pos_ >= text_.size()) return false;
  recordLine_ = line_;
  while (true) {
    std::string& field = fields.emplace_back();
    if (text_[pos_] == '"') {
      readQuoted(field);
    } else {
      readPlain(field);
    }
    if (pos_ >= text_.size()) return true;
    if (text_[pos_] == ',') {
      ++pos_;
      // Checked here because a comma at the very end would otherwise start a field whose first
      // byte is read past the text.
      if (pos_ >= text_.size() || atLineBreak()) {  // a trailing comma: one more empty field
        fields.emplace_back();
        if (pos_ < text_.size()) skipLineBreak();
        return true;
      }
      continue;
    }
    skipLineBreak();
    return true;
  }
}

void Reader::readPlain(std::string& field) {
  // Quotes inside a plain field are kept as they stand; only a comma or a line break ends it.
  const size_t end = text_.find_first_of(",\r\n", pos_);
  const size_t stop = end == std::string_view::npos ? text_.size() : end;
  field.assign(text_.substr(pos_, stop - pos_));
  pos_ = stop;
}

void Reader::readQuoted(std::string& field) {
  // An unclosed quote is reported at the line it opened on, not where the text ran out.
  const size_t openedOn = line_;
  ++pos_;
  while (true) {
    if (pos_ >= text_.size()) throw ParseError(ParseError::Kind::QuoteNotClosed, openedOn);
    const char c = text_[pos_];
    if (c == '"') {
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
        field += '"';
        pos_ += 2;
        continue;
      }
      ++pos_;
      break;
    }
    // Line breaks inside the field are kept but still count as lines, so that
    // later errors name the line an editor shows.
    if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) ++line_;
    field += c;
    ++pos_;
  }
  // After the closing quote only a comma, a line break or the end may follow, so "a"b throws
  // TextAfterQuote.
  if (pos_ < text_.size() && text_[pos_] != ',' && !atLineBreak()) {
    throw ParseError(ParseError::Kind::TextAfterQuote, line_);
  }
}

}  // namespace csv
