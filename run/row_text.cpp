/*
 * Collects text in memory pieces of at least 1 MiB. Once a temporary file is open, a full piece is
 * written to the file before a new piece is started. size_ counts all bytes and spilt_ counts
 * those in the file. A Reader returns the file's bytes first, then the pieces still in memory.
 * Writers either call Append, or take Room for a known size, write into it and pass the end to
 * Written.
 */
#include "run/row_text.h"

#include <algorithm>

namespace wayfrel {
namespace {

// Rows go into pieces of this size; the temporary file is read back in it too.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

}  // namespace

RowText::RowText() = default;
RowText::~RowText() = default;
RowText::RowText(RowText&&) noexcept = default;
RowText& RowText::operator=(RowText&&) noexcept = default;

// Opens the file only once; later calls just report whether it is open.
bool RowText::SpillToTemporaryFile() {
    if (!spill_) {
        spill_.reset(std::tmpfile());
    }
    return spill_ != nullptr;
}

char* RowText::Room(std::size_t bytes) {
    // A new piece is needed when there is none or the back piece lacks room. A request larger than
    // a piece gets a piece of its own size, so 3 MiB makes a 3 MiB piece.
    if (pieces_.empty() || pieces_.back().size + bytes > pieces_.back().capacity) {
        // A full piece goes to the temporary file while one is at hand; one
        // that cannot be written there stays in memory.
        if (spill_ && !spillFailed_ && !pieces_.empty()) {
            Piece& full = pieces_.back();
            if (std::fseek(spill_.get(), 0, SEEK_END) == 0 &&
                std::fwrite(full.bytes.get(), 1, full.size, spill_.get()) == full.size) {
                spilt_ += full.size;
                pieces_.pop_back();
            } else {
                // After one failed write nothing more is spilt, so spilt_ only counts bytes that
                // were fully written.
                spillFailed_ = true;
            }
        }
        const std::size_t capacity = std::max(kPieceBytes, bytes);
        pieces_.push_back({std::make_unique_for_overwrite<char[]>(capacity), 0, capacity});
    }
    // The caller writes at most bytes here and passes its end pointer to Written.
    return pieces_.back().bytes.get() + pieces_.back().size;
}

void RowText::Written(char* end) {
    Piece& piece = pieces_.back();
    // end must lie in the back piece, at or after its current size; size_ grows by the difference.
    const std::size_t now = static_cast<std::size_t>(end - piece.bytes.get());
    size_ += now - piece.size;
    piece.size = now;
}

void RowText::Append(std::string_view bytes) {
    char* at = Room(bytes.size());
    Written(std::copy(bytes.begin(), bytes.end(), at));
}

std::string RowText::Take() {
    std::string text;
    text.reserve(size_);
    Reader reader = Read();
    while (const std::optional<std::string_view> piece = reader.Next()) {
        text.append(*piece);
    }
    // A failed read of the file gives an empty string rather than partial text.
    if (reader.failed()) {
        text.clear();
    }
    *this = RowText();
    return text;
}

RowText::Reader RowText::Read() const {
    Reader reader(*this);
    if (spill_) {
        // The flush makes buffered writes reach the file before it is read from the start.
        std::fflush(spill_.get());
        std::rewind(spill_.get());
    }
    return reader;
}

std::optional<std::string_view> RowText::Reader::Next() {
    if (failed_) {
        return std::nullopt;
    }
    // The Reader's own spilt_ counts bytes read back from the file, compared with the owner's
    // total.
    if (spilt_ < text_.spilt_) {
        if (!buffer_) {
            buffer_ = std::make_unique_for_overwrite<char[]>(kPieceBytes);
        }
        // The file is read in chunks of at most kPieceBytes into one reused buffer, so each
        // returned view holds only until the next call.
        const std::size_t want = std::min(kPieceBytes, text_.spilt_ - spilt_);
        if (std::fread(buffer_.get(), 1, want, text_.spill_.get()) != want) {
            failed_ = true;
            return std::nullopt;
        }
        spilt_ += want;
        return std::string_view(buffer_.get(), want);
    }
    buffer_.reset();
    while (piece_ < text_.pieces_.size()) {
        const Piece& piece = text_.pieces_[piece_++];
        // Empty pieces are skipped, so no empty view is returned before the end.
        if (piece.size > 0) {
            return std::string_view(piece.bytes.get(), piece.size);
        }
    }
    return std::nullopt;
}

}  // namespace wayfrel
