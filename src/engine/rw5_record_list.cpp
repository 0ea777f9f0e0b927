/*
 * Runs the reader's main pass with a dispatch that interprets nothing and hands each record to the
 * caller's sink.
 */
#include "engine/rw5_record_list.h"

#include "engine/rw5_reader.h"

namespace kelvano {

namespace {

class TRecordLister : public TRw5Reader {
 public:
  explicit TRecordLister(const TRecordSink& sink) : FSink(sink) {}

 protected:
  void DispatchRecord(std::string_view code, const std::string& line) override {
    FSink(LineIndex(), std::string(code), line);
  }

 private:
  // Held by reference, so the sink must outlive the lister.
  const TRecordSink& FSink;
};

}  // namespace

void ListRw5Records(const TTextLines& lines, const TRecordSink& sink) {
  TRecordLister lister(sink);
  lister.RunMainPass(lines);
}

}  // namespace kelvano
