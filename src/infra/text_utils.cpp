#include "infra/text_utils.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "infra/text_file.h"

namespace kelvano {

namespace {

bool IsBlankOrControl(unsigned char c) { return c <= ' '; }

// Length of the UTF-8 sequence that starts with lead byte c (1 for stray bytes).
size_t Utf8SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF7) return 4;
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

size_t FindTopLevel(std::string_view text, std::string_view sub, size_t from = 0) {
  if (sub.empty()) return std::string_view::npos;
  int depth = 0;
  for (size_t i = from; i < text.size(); ++i) {
    if (depth == 0 && text.compare(i, sub.size(), sub) == 0) return i;
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')' && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The value that starts at `pos`: up to the next separator outside parentheses opened in the
// value, or up to a ")" closing a parenthesis opened before it. Parentheses opened in the value
// and still open at the end make the value empty.
std::string ValueAt(std::string_view text, size_t pos, std::string_view sep) {
  int depth = 0;
  for (size_t i = pos; i < text.size(); ++i) {
    char c = text[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return std::string(text.substr(pos, i - pos));
      --depth;
    } else if (depth == 0 && !sep.empty() && text.compare(i, sep.size(), sep) == 0) {
      return std::string(text.substr(pos, i - pos));
    }
  }
  if (depth > 0) return {};
  return std::string(text.substr(pos));
}

// The common short decimal ("-123.456"): an optional "-", digits with at most one ".", at
// least one digit and at most 15 of them. Such a mantissa and its power of ten are exact
// doubles, so one division gives the correctly rounded value, as from_chars does; under
// another rounding mode both round the exact value the same way.
bool ParsePlainDecimal(std::string_view text, double& value) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const bool negative = at != end && *at == '-';
  if (negative) ++at;
  const char* const digitsStart = at;
  const char* point = nullptr;
  std::uint64_t mantissa = 0;  // wraps only for more digits than are accepted below
  const auto readDigits = [&at, end, &mantissa] {
    for (; at != end; ++at) {
      const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
      if (digit >= 10) return;
      mantissa = mantissa * 10 + digit;
    }
  };
  readDigits();
  if (at != end) {
    if (*at != '.') return false;
    point = at++;
    readDigits();
    if (at != end) return false;
  }
  const std::ptrdiff_t digitCount = (end - digitsStart) - (point ? 1 : 0);
  if (digitCount == 0 || digitCount > 15) return false;
  const std::ptrdiff_t fractionDigits = point ? end - point - 1 : 0;
  // Through a signed conversion: some compilers turn an unsigned one into a subtraction,
  // which gives -0 for 0 when rounding downwards.
  const double v =
      static_cast<double>(static_cast<std::int64_t>(mantissa)) / kExactPowersOfTen[fractionDigits];
  value = negative ? -v : v;
  return true;
}

// Blanks around, an optional sign, digits with an optional "." and exponent; nothing else.
bool ParseDecimal(std::string_view text, double& value) {
  if (ParsePlainDecimal(text, value)) return true;
  size_t b = 0, e = text.size();
  while (b < e && IsBlankOrControl(text[b])) ++b;
  while (e > b && IsBlankOrControl(text[e - 1])) --e;
  text = text.substr(b, e - b);
  if (text.empty()) return false;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  // Only digits, one point and an exponent: from_chars alone would also take "inf" and "nan".
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) {
      return false;
    }
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v,
                                   std::chars_format::general);
  if (ptr != text.data() + text.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too small rounds to zero; too large is not a number we can hold.
    bool tiny = false;
    for (char c : text) {
      if (c == '-') tiny = true;
    }
    if (!tiny) return false;
    v = 0;
  } else if (ec != std::errc()) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

// Length of the longest leading part of `text` written as a decimal number: an optional
// sign, digits with at most one point (at least one digit), and an exponent when it has
// digits. Found in one pass, so that a long field costs time in proportion to its length.
size_t NumberPrefixLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const auto digitsFrom = [&text](size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at;
  };
  const size_t wholeEnd = digitsFrom(i);
  size_t end = wholeEnd;
  bool anyDigit = wholeEnd > i;
  if (end < text.size() && text[end] == '.') {
    const size_t fractionEnd = digitsFrom(end + 1);
    anyDigit = anyDigit || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!anyDigit) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) ++exponent;
    const size_t exponentEnd = digitsFrom(exponent);
    if (exponentEnd > exponent) end = exponentEnd;
  }
  return end;
}

// The longest leading part of `text` that is written as a number, read (0 when none is). A
// number beyond what a double holds reads as infinity with its sign, never as a shorter part
// of itself ("1e400" is no 1e40), so that callers can tell it from a measurement.
double ReadNumberPrefix(std::string_view text) {
  const std::string_view number = text.substr(0, NumberPrefixLength(text));
  if (number.empty()) return 0;
  double v;
  if (ParseDecimal(number, v)) return v;
  return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
}

// Every occurrence of `oldText` (not empty), found left to right without looking at what
// was put in, replaced by `newText`.
std::string ReplaceEachOnce(std::string_view text, std::string_view oldText,
                            std::string_view newText) {
  std::string out;
  size_t from = 0;
  for (size_t p = text.find(oldText); p != std::string_view::npos;
       p = text.find(oldText, from)) {
    out.append(text, from, p - from).append(newText);
    from = p + oldText.size();
  }
  out.append(text.substr(from));
  return out;
}

// Every occurrence of `oldText` (not empty) replaced by `newText` (which does not hold it),
// searching again from the start after each replacement, so that occurrences formed across
// a seam are replaced too ("aab", "ab" -> "b" gives "b"). One pass: the output never holds
// an occurrence, so only its end can complete one; the matcher's state after each output
// character is kept, and a replacement puts `newText` in front of the rest of the input.
// Rewrites that keep forming new occurrences stop after a bound no ordinary text reaches.
std::string ReplaceRescanning(std::string_view text, std::string_view oldText,
                              std::string_view newText) {
  const size_t m = oldText.size();
  std::vector<size_t> fallback(m, 0);  // longest proper border of oldText[0..k]
  for (size_t k = 1, len = 0; k < m; ++k) {
    while (len > 0 && oldText[k] != oldText[len]) len = fallback[len - 1];
    if (oldText[k] == oldText[len]) ++len;
    fallback[k] = len;
  }
  std::string out;
  out.reserve(text.size());
  std::vector<size_t> matched;  // characters of oldText matched after each output character
  matched.reserve(text.size());
  struct Source {
    std::string_view chars;
    size_t next;
  };
  // Sources still to read, the top first; none of them is empty.
  std::vector<Source> sources;
  if (!text.empty()) sources.push_back({text, 0});
  const size_t limit = 64 * (text.size() + 16);
  size_t replacements = 0;
  while (!sources.empty()) {
    Source& source = sources.back();
    if (replacements > limit) {
      out.append(source.chars.substr(source.next));
      sources.pop_back();
      continue;
    }
    const char c = source.chars[source.next++];
    if (source.next == source.chars.size()) sources.pop_back();
    size_t len = matched.empty() ? 0 : matched.back();
    while (len > 0 && c != oldText[len]) len = fallback[len - 1];
    if (c == oldText[len]) ++len;
    out.push_back(c);
    matched.push_back(len);
    if (len == m) {
      out.resize(out.size() - m);
      matched.resize(matched.size() - m);
      ++replacements;
      if (!newText.empty()) sources.push_back({newText, 0});
    }
  }
  return out;
}

}  // namespace

StringList SplitFields(std::string_view text, int flags, int maxFields) {
  StringList fields;
  if (maxFields <= 0) return fields;
  const bool blanksInField = flags & kFieldBlanksInField;
  const bool highSeparates = flags & kFieldHighCharsSeparate;
  const bool emptyCount = flags & kFieldEmptyCount;
  const bool quotesOff = flags & kFieldQuotesOff;
  std::string field;
  bool quoted = false;
  size_t i = 0;
  // Characters of a field are taken a run at a time: a run ends at a quote or a separator.
  size_t runStart = 0;
  auto endRun = [&] {
    field.append(text.substr(runStart, i - runStart));
  };
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"') {
      endRun();
      quoted = !quoted;
      runStart = ++i;
      continue;
    }
    // One character: a whole UTF-8 sequence counts as one.
    size_t len = c >= 0x80 ? std::min(Utf8SequenceLength(c), text.size() - i) : 1;
    bool separator = false;
    if (!quoted || quotesOff) {
      separator = c <= 30 || c == '|' || (c == ' ' && !blanksInField) || (highSeparates && c > '|');
    }
    if (separator) {
      endRun();
      runStart = i + len;
      if (!field.empty() || emptyCount) {
        fields.push_back(std::move(field));
        field.clear();
        if (static_cast<int>(fields.size()) >= maxFields) return fields;
      }
    }
    i += len;
  }
  endRun();
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

namespace {

// The fields of a text as SplitFields finds them, handed to onField one by one until it
// returns false, as long as the bytes read are plain ASCII without quotes: a field is then
// the text between separators. False when another byte comes first (the fields handed over
// so far are then not all of them).
template <class OnField>
bool ForEachPlainField(std::string_view text, int flags, OnField onField) {
  const bool blanksInField = flags & kFieldBlanksInField;
  const bool highSeparates = flags & kFieldHighCharsSeparate;
  const bool emptyCount = flags & kFieldEmptyCount;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c >= 0x80) return false;
    const bool separator =
        c <= 30 || c == '|' || (c == ' ' && !blanksInField) || (highSeparates && c > '|');
    if (!separator) continue;
    if ((i > start || emptyCount) && !onField(text.substr(start, i - start))) return true;
    start = i + 1;
  }
  if (text.size() > start) onField(text.substr(start));
  return true;
}

}  // namespace

bool SplitPlainFields(std::string_view text, int flags, int maxFields,
                      std::vector<std::string_view>& fields) {
  fields.clear();
  if (maxFields <= 0) return true;
  return ForEachPlainField(text, flags, [&](std::string_view field) {
    fields.push_back(field);
    return static_cast<int>(fields.size()) < maxFields;
  });
}

std::string GetField(std::string_view text, int flags, int n) {
  if (n < 1 || n > 1000) return {};
  // The plain text of the usual file is read without building the fields before field n.
  int count = 0;
  std::string_view found;
  if (ForEachPlainField(text, flags, [&](std::string_view field) {
        if (++count < n) return true;
        found = field;
        return false;
      }))
    return std::string(found);
  // The first n fields are the same whatever the limit beyond them.
  StringList fields = SplitFields(text, flags, n);
  if (n > static_cast<int>(fields.size())) return {};
  return fields[n - 1];
}

int FieldCount(std::string_view text, int flags) {
  return static_cast<int>(SplitFields(text, flags, 1000).size());
}

std::string_view Rw5ValueView(std::string_view line, std::string_view key) {
  // The first "," + key, found without building that text.
  size_t p = std::string_view::npos;
  for (size_t at = line.find(key, 1); at != std::string_view::npos; at = line.find(key, at + 1)) {
    if (line[at - 1] == ',') {
      p = at - 1;
      break;
    }
  }
  if (p == std::string_view::npos) return {};
  size_t start = p + 1 + key.size();
  size_t end = line.find(',', start);
  return line.substr(start, end == std::string_view::npos ? end : end - start);
}

std::string GetRw5Value(std::string_view line, std::string_view key) {
  return std::string(Rw5ValueView(line, key));
}

KeyValueResult GetKeyValue(std::string_view list, std::string_view key, std::string_view sep,
                           bool allowGroupStart) {
  KeyValueResult result;
  std::string work(list);  // key characters of occurrences inside groups get masked here
  const std::string sepKeyEq = std::string(sep) + std::string(key) + "=";
  for (;;) {
    std::string s = std::string(sep) + work;
    size_t p = s.find(sepKeyEq);
    size_t valueStart = std::string::npos;
    if (p != std::string::npos) {
      const size_t keyPos = p;  // the key starts at p + sep.size() in s, which is p in work
      if (!allowGroupStart) {
        int open = 0, close = 0;
        for (size_t i = 0; i < keyPos && i < work.size(); ++i) {
          if (work[i] == '(') ++open;
          if (work[i] == ')') ++close;
        }
        if (open > close) {
          if (key.empty()) break;  // nothing to mask: the search could never move on
          for (size_t i = 0; i < key.size(); ++i) work[keyPos + i] = '^';
          continue;
        }
      }
      valueStart = p + sepKeyEq.size();
    } else if (allowGroupStart) {
      size_t q = s.find("(" + std::string(key) + "=");
      if (q != std::string::npos) valueStart = q + key.size() + 2;
    }
    if (valueStart != std::string::npos) {
      result.value = ValueAt(s, valueStart, sep);
      result.found = true;
      return result;
    }
    break;
  }

  // A key group: KEY(...) possibly followed by "=" and a value.
  std::string s = std::string(sep) + std::string(list);
  size_t a = s.find(std::string(sep) + std::string(key) + "(");
  size_t b = s.find("(" + std::string(key) + "(");
  size_t open;
  if (a != std::string::npos && (b == std::string::npos || a <= b)) {
    open = a + sep.size() + key.size();
  } else if (b != std::string::npos) {
    open = b + 1 + key.size();
  } else {
    return result;
  }
  int depth = 0;
  for (size_t i = open + 1; i < s.size(); ++i) {
    if (!sep.empty() && s.compare(i, sep.size(), sep) == 0) return result;
    if (s[i] == '(') {
      ++depth;
    } else if (s[i] == ')') {
      if (depth == 0) {
        result.group = s.substr(open + 1, i - open - 1);
        if (i + 1 < s.size() && s[i + 1] == '=') {
          result.value = ValueAt(s, i + 2, sep);
          result.found = true;
        }
        return result;
      }
      --depth;
    }
  }
  return result;
}

SplitResult SplitAt(std::string_view text, std::string_view sub) {
  SplitResult r;
  size_t p = sub.empty() ? std::string_view::npos : text.find(sub);
  if (p == std::string_view::npos) {
    r.before = std::string(text);
    return r;
  }
  r.before = std::string(text.substr(0, p));
  r.after = std::string(text.substr(p + sub.size()));
  r.found = true;
  return r;
}

SplitResult SplitAtTopLevel(std::string_view text, std::string_view sub) {
  SplitResult r;
  size_t p = FindTopLevel(text, sub);
  if (p == std::string_view::npos) {
    r.before = std::string(text);
    return r;
  }
  r.before = std::string(text.substr(0, p));
  r.after = std::string(text.substr(p + sub.size()));
  r.found = true;
  return r;
}

StringList SplitToList(std::string_view text, std::string_view sep, bool topLevelOnly) {
  std::string joined;
  if (sep.empty()) {
    joined = std::string(text);
  } else if (topLevelOnly) {
    std::string_view rest = text;
    for (;;) {
      size_t p = FindTopLevel(rest, sep);
      if (p == std::string_view::npos) {
        joined.append(rest);
        break;
      }
      joined.append(rest.substr(0, p));
      joined.push_back('\n');
      rest.remove_prefix(p + sep.size());
    }
  } else {
    joined = ReplaceAll(text, sep, "\n");
  }
  return SplitLines(joined);
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return std::string(text);
  if (newText.find(oldText) != std::string_view::npos) {
    // Each step is one left-to-right pass: going through ReplaceAll again would recurse
    // without end when the old text is part of the marker ("#" doubled to "##").
    static constexpr std::string_view kMarker = "!@##$#@#$#$#@";
    return ReplaceEachOnce(ReplaceEachOnce(text, oldText, kMarker), kMarker, newText);
  }
  // Common cases without the rescanning matcher: no occurrence, or one character that the
  // new text does not hold (no occurrence can then form across a seam).
  const size_t first = text.find(oldText);
  if (first == std::string_view::npos) return std::string(text);
  if (oldText.size() == 1) {
    std::string out;
    out.reserve(text.size() + newText.size());
    size_t from = 0;
    for (size_t at = first; at != std::string_view::npos; at = text.find(oldText[0], from)) {
      out.append(text.substr(from, at - from)).append(newText);
      from = at + 1;
    }
    out.append(text.substr(from));
    return out;
  }
  return ReplaceRescanning(text, oldText, newText);
}

std::string PadText(std::string_view text, int n) {
  size_t want = static_cast<size_t>(n < 0 ? -static_cast<long long>(n) : n);
  size_t have = Utf8Length(text);
  if (have >= want) return std::string(text);
  std::string pad(want - have, ' ');
  return n > 0 ? std::string(text) + pad : pad + std::string(text);
}

std::string_view TrimView(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlankOrControl(text[b])) ++b;
  while (e > b && IsBlankOrControl(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string TrimLeft(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && IsBlankOrControl(text[b])) ++b;
  return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsBlankOrControl(text[e - 1])) --e;
  return std::string(text.substr(0, e));
}

namespace {

bool IsDroppedControl(unsigned char c) {
  return (c < ' ' && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

}  // namespace

// Whether any of the eight bytes of `word` is below a blank or DEL: a control byte may be
// among them (tab and line breaks are below a blank too, and kept).
bool MayHoldControl(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  const std::uint64_t belowBlank = (word - kOnes * ' ') & ~word & kHighBits;
  const std::uint64_t del = word ^ (kOnes * 0x7F);
  const std::uint64_t isDel = (del - kOnes) & ~del & kHighBits;
  return (belowBlank | isDel) != 0;
}

namespace {

// Where the first control character RemoveControlCharacters drops stands; npos for none.
std::size_t FirstDroppedControl(std::string_view text) {
  // Eight bytes at a time past those that cannot be control bytes, then byte by byte.
  std::size_t clean = 0;
  for (std::uint64_t word; clean + sizeof word <= text.size(); clean += sizeof word) {
    std::memcpy(&word, text.data() + clean, sizeof word);
    if (MayHoldControl(word)) break;
  }
  for (; clean < text.size(); ++clean)
    if (IsDroppedControl(static_cast<unsigned char>(text[clean]))) return clean;
  return std::string_view::npos;
}

}  // namespace

bool HoldsControlCharacters(std::string_view text) {
  return FirstDroppedControl(text) != std::string_view::npos;
}

bool RemoveControlCharacters(std::string& text) {
  const std::size_t at = FirstDroppedControl(text);
  if (at == std::string_view::npos) return false;
  const auto first = text.begin() + static_cast<std::ptrdiff_t>(at);
  text.erase(std::remove_if(first, text.end(),
                            [](char c) { return IsDroppedControl(static_cast<unsigned char>(c)); }),
             text.end());
  return true;
}

std::string UpperCaseAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string LowerCaseAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

size_t Utf8Length(std::string_view text) {
  // Plain ASCII, eight bytes at a time, up to the first byte beyond it.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  size_t ascii = 0;
  for (std::uint64_t word; ascii + 8 <= text.size(); ascii += 8) {
    std::memcpy(&word, text.data() + ascii, 8);
    if ((word & kHighBits) != 0) break;
  }
  size_t n = ascii;
  for (unsigned char c : text.substr(ascii)) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

bool TryStrToFloat(std::string_view text, double& value) { return ParseDecimal(text, value); }

double StrToFloatDot(std::string_view text) {
  double v = 0;
  if (text.find(',') == std::string_view::npos) return ParseDecimal(text, v) ? v : 0;
  if (!ParseDecimal(ReplaceAll(text, ",", "."), v)) return 0;
  return v;
}

double StrToFloatLenient(std::string_view text) {
  // A plain decimal keeps every character: read it where it stands.
  if (double v; ParsePlainDecimal(text, v)) return v;
  // The digits, signs, exponent marks and decimal separators of the text, with the first
  // separator as the decimal point and any later one dropped; usually on the stack.
  char local[64];
  std::string heap;
  char* kept = local;
  if (text.size() > sizeof local) {
    heap.resize(text.size());
    kept = heap.data();
  }
  std::size_t n = 0;
  bool pointDone = false;
  bool leading = true;  // exponent marks before anything else are dropped
  for (char c : text) {
    if (c == '.' || c == ',') {
      leading = false;
      if (!pointDone) kept[n++] = '.';
      pointDone = true;
    } else if ((c >= '0' && c <= '9') || c == '-') {
      leading = false;
      kept[n++] = c;
    } else if ((c == 'E' || c == 'e') && !leading) {
      kept[n++] = c;
    }
  }
  if (n == 0) return 0;
  const std::string_view t(kept, n);
  double v;
  if (ParseDecimal(t, v)) return v;
  return ReadNumberPrefix(t);
}

bool IsNumber(std::string_view text) {
  double v;
  return ParseDecimal(ReplaceAll(text, ",", "."), v);
}

void AppendZeroPadded(std::string& out, long long value, int width) {
  // The usual case, a number with no more digits than the width, digit by digit.
  if (value >= 0 && width > 0 && width <= 18) {
    long long limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    if (value < limit) {
      const std::size_t start = out.size();
      out.resize(start + static_cast<std::size_t>(width));
      for (int i = width; i-- > 0; value /= 10)
        out[start + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
      return;
    }
  }
  char digits[32];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  std::string_view written(digits, static_cast<size_t>(end.ptr - digits));
  const size_t start = out.size();
  if (value < 0) {
    out.push_back('-');
    written.remove_prefix(1);
  }
  const size_t used = out.size() - start + written.size();
  if (width > 0 && used < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - used, '0');
  out.append(written);
}

namespace {

// x * power rounded to nearest, whatever rounding mode a library left behind. The mode is
// switched only when another one is in force; the volatile accesses keep the product between
// the two switches. On x86-64 the SSE control register, which rules double arithmetic there,
// is read and set directly, without a library call.
double ProductToNearest(double x, double power) {
#if defined(__x86_64__)
  constexpr unsigned kRoundingBits = 0x6000;
  const unsigned control = _mm_getcsr();
  if ((control & kRoundingBits) == 0) return x * power;
  _mm_setcsr(control & ~kRoundingBits);
  volatile double in = x;
  volatile double product = in * power;
  _mm_setcsr(control);
  return product;
#else
  const int oldMode = std::fegetround();
  if (oldMode == FE_TONEAREST) return x * power;
  std::fesetround(FE_TONEAREST);
  volatile double in = x;
  volatile double product = in * power;
  std::fesetround(oldMode);
  return product;
#endif
}

}  // namespace

std::string FormatFixed(int digits, double x) {
  if (!std::isfinite(x)) return {};
  if (digits < 0) digits = 0;
  const double power = digits <= 22 ? kExactPowersOfTen[digits] : std::pow(10.0, digits);
  const double scaled = ProductToNearest(x, power);
  // Ties to the even neighbour; floor and the difference are exact in every rounding mode.
  double r = std::floor(scaled);
  const double frac = scaled - r;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
  // Beyond the powers of ten a double holds (over 308 decimals) the product is no number.
  if (!std::isfinite(scaled)) return FormatFixedExt(digits, x);
  // The rounded product is a whole number: write its digits exactly and place the point,
  // so that no second rounding can happen.
  const double magnitude = std::fabs(r);
  constexpr int kShortDecimals = 40;
  if (magnitude < 9.2e18 && digits <= kShortDecimals) {
    // Below 2^63 the whole number converts exactly: its digits written from the last one,
    // with the point before the last `digits` of them and at least one digit before it.
    // Two digits at a time.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char text[kShortDecimals + 24];
    char* const end = text + sizeof text;
    char* at = end;
    auto whole = static_cast<unsigned long long>(magnitude);
    const auto putPair = [&at, &whole] {
      at -= 2;
      std::memcpy(at, kPairs + 2 * (whole % 100), 2);
      whole /= 100;
    };
    int decimals = digits;
    for (; decimals >= 2; decimals -= 2) putPair();
    if (decimals == 1) {
      *--at = static_cast<char>('0' + whole % 10);
      whole /= 10;
    }
    if (digits > 0) *--at = '.';
    while (whole >= 100) putPair();
    if (whole >= 10)
      putPair();
    else
      *--at = static_cast<char>('0' + whole);
    if (r < 0) *--at = '-';  // r == 0 (including -0.0) never gets a sign
    return std::string(at, static_cast<std::size_t>(end - at));
  }
  char buf[400];  // a double has at most 309 integer digits
  std::to_chars_result res;
  if (magnitude < 9.2e18) {
    res = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(magnitude));
  } else {
    res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 0);
  }
  const std::string_view intDigits(buf, static_cast<size_t>(res.ptr - buf));
  const size_t places = static_cast<size_t>(digits);
  // Zeros in front when the number has no more digits than decimals.
  const size_t zeros = intDigits.size() <= places ? places + 1 - intDigits.size() : 0;
  const size_t whole = zeros + intDigits.size() - places;  // digits before the point
  std::string out;
  out.reserve(whole + places + 2);
  if (r < 0) out.push_back('-');  // r == 0 (including -0.0) never gets a sign
  // The digits with their zeros in front, then the point before the last `places`.
  char padded[sizeof buf + 32];
  std::fill_n(padded, zeros, '0');
  std::copy(intDigits.begin(), intDigits.end(), padded + zeros);
  out.append(padded, whole);
  if (places == 0) return out;
  out.push_back('.');
  return out.append(padded + whole, places);
}

std::string FormatFixedExt(int digits, long double x) {
  if (!std::isfinite(x)) return {};
  if (digits < 0) digits = 0;
  std::string out(5000 + static_cast<size_t>(digits), '\0');  // room for any long double
  auto res = std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, digits);
  out.resize(static_cast<size_t>(res.ptr - out.data()));
  if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) {
    out.erase(0, 1);
  }
  return out;
}

std::string FormatG(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", x);
  std::string s(buf);
  // The exponent as the field software writes it: "E20", "E-7" (no "+", no leading zeros).
  size_t e = s.find('E');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.erase(0, 1);
    size_t nz = exp.find_first_not_of('0');
    exp = nz == std::string::npos ? "0" : exp.substr(nz);
    s = mant + "E" + (neg ? "-" : "") + exp;
  }
  size_t comma = s.find(',');
  if (comma != std::string::npos) s[comma] = '.';
  return s;
}

void WriteTextFile(const std::string& path, std::string_view text) {
  SaveTextLines(path, SplitLines(text), TextEncoding::Ansi);
}

double DaysToSeconds(double days) { return days * 86400.0; }

int WholeNumberOr(std::string_view text, int fallback) {
  const std::string t = Trim(text);
  if (t.empty()) return fallback;
  const std::size_t first = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (first >= t.size() || t.find_first_not_of("0123456789", first) != std::string::npos)
    return fallback;
  try {
    return std::stoi(t);
  } catch (const std::exception&) {
    return fallback;  // out of range
  }
}

}  // namespace kelvano
