// The bytes of an XML file as the record reader takes them: the file in blocks, whether it
// is UTF-8 throughout, and how a file that is not becomes UTF-8 (the declared code page, else
// the ANSI code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "import/xml_record_reader.h"
#include "infra/mapped_file.h"

namespace kelvano::xml_bytes {

// The bytes of the file, block by block: from a mapping of the file, the pages behind the
// reading handed back as it goes, or where the file is not to be or cannot be mapped, read
// into a buffer. Throws TImportError when the file cannot be opened or read.
class TXmlFileBlocks {
 public:
  TXmlFileBlocks(const std::string& path, std::uintmax_t size, TXmlFileReading reading);

  // The next block from where the reading stands; empty at the end of the file.
  std::string_view Next();
  // The reading starts again at byte `offset`.
  void Restart(std::size_t offset);

 private:
  std::size_t blockBytes_;
  std::shared_ptr<const TMappedFile> mapped_;
  std::ifstream in_;
  std::string buffer_;
  std::size_t offset_ = 0;
};

// True when the file from byte `start` on is UTF-8, read block by block.
bool FileIsUtf8(TXmlFileBlocks& file, std::size_t start);

// How the bytes of a file that is not UTF-8 become UTF-8: the declared code page, else the
// ANSI code page; every byte maps to some character, so nothing is dropped.
struct TEightBitReading {
  std::string codePage;  // empty: ISO-8859-1
  std::string notice;
};
TEightBitReading ChooseEightBitReading(std::string_view head);
std::string EightBitToUtf8(std::string_view bytes, const TEightBitReading& reading);

}  // namespace kelvano::xml_bytes
