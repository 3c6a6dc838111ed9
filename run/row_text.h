#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wayfrel {

// A run's output text as it grows row by row: in pieces of 1 MiB or more, so
// that no row ever moves and no copy of the whole text is made. With
// SpillToTemporaryFile, each full piece goes to an unnamed temporary file and
// is released: the text then costs one piece of memory whatever its length.
class RowText {
  public:
    RowText();
    ~RowText();
    RowText(RowText&&) noexcept;
    RowText& operator=(RowText&&) noexcept;

    // Full pieces from now on go to a temporary file (std::tmpfile); false,
    // and the text stays in memory, when none can be made.
    bool SpillToTemporaryFile();

    // Room for `bytes` at the end: where the next row is written.
    char* Room(std::size_t bytes);
    // The row written at Room's pointer ends at `end`.
    void Written(char* end);
    void Append(std::string_view bytes);

    std::size_t size() const { return size_; }
    // The whole text in one string (the pieces are released). Empty when a
    // spilt piece cannot be read back.
    std::string Take();

    // The text from its start, piece by piece: each Next gives the next piece
    // (valid until the following call), none at the end or when the temporary
    // file cannot be read back (failed() is then true).
    class Reader {
      public:
        std::optional<std::string_view> Next();
        bool failed() const { return failed_; }

      private:
        friend class RowText;
        explicit Reader(const RowText& text) : text_(text) {}
        const RowText& text_;
        std::size_t spilt_ = 0;  // bytes of the temporary file handed over
        std::size_t piece_ = 0;  // the next piece in memory
        std::unique_ptr<char[]> buffer_;
        bool failed_ = false;
    };
    // The text must not change while it is read.
    Reader Read() const;

  private:
    struct Piece {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;  // bytes written
        std::size_t capacity = 0;
    };
    std::vector<Piece> pieces_;
    std::size_t size_ = 0;
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> spill_;
    std::size_t spilt_ = 0;  // bytes in the temporary file
    bool spillFailed_ = false;
};

}  // namespace wayfrel
