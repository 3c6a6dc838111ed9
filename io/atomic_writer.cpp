#include "atomic_writer.h"

#include <cstddef>

namespace wayfrel {
namespace {

// The pieces of a span as a source.
class SpanSource : public PieceSource {
  public:
    explicit SpanSource(std::span<const std::string_view> pieces) : pieces_(pieces) {}
    std::optional<std::string_view> Next() override {
        if (next_ == pieces_.size()) {
            return std::nullopt;
        }
        return pieces_[next_++];
    }

  private:
    std::span<const std::string_view> pieces_;
    std::size_t next_ = 0;
};

}  // namespace

// Every platform writes from a source (atomic_writer_posix.cpp,
// atomic_writer_windows.cpp); bytes held whole are one.
bool WriteFileAtomically(const QByteArray& nativePath, std::span<const std::string_view> pieces,
                         QString* error) {
    SpanSource source(pieces);
    return WriteFileAtomically(nativePath, source, error);
}

bool WriteFileAtomically(const QString& path, std::span<const std::string_view> pieces,
                         QString* error) {
    SpanSource source(pieces);
    return WriteFileAtomically(path, source, error);
}

}  // namespace wayfrel
