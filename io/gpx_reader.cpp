/*
 * Reads GPX documents with expat, either whole into a list of points or piece by piece through a
 * handler. ReadGpx and GpxPointStream both drive one Parse object. Bytes go in through Feed or
 * Buffer/FeedBuffer, and expat calls back Start, Characters and End, where a stack of frames
 * decides which elements are points, names or elevations. Each finished point is named if it has
 * no name, then either collected or, in stream mode, checked against a WaypointRegister so that
 * route points repeating a waypoint are dropped. Errors raised in expat's callbacks are stored,
 * the parser is stopped, and the error is thrown once expat returns. FirstElementName and
 * LooksLikeGpx peek at the first element with a parser of their own.
 */
#include "gpx_reader.h"

#include <expat.h>

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

namespace wayfrel {
namespace {

// Expat joins namespace URI, local name and prefix with this byte.
constexpr char kNameSeparator = '\x01';

// The two namespace URIs taken as GPX; InGpxNamespace also accepts no namespace at all.
constexpr std::string_view kGpx10 = "http://www.topografix.com/GPX/1/0";
constexpr std::string_view kGpx11 = "http://www.topografix.com/GPX/1/1";

// Views into the name string expat passes to a callback, so they are valid only while that
// callback runs; QualifiedName copies what must outlive it.
struct ElementName {
    std::string_view uri;
    std::string_view local;
    std::string_view prefix;
};

// With namespace triplets expat gives "uri SEP local SEP prefix", "uri SEP local" without a
// prefix, and the bare local name outside any namespace. For example, "U SEP gpx" gives uri "U",
// local "gpx" and an empty prefix.
ElementName Split(const char* name) {
    const std::string_view all(name);
    const std::size_t first = all.find(kNameSeparator);
    if (first == std::string_view::npos) {
        return {{}, all, {}};
    }
    const std::string_view rest = all.substr(first + 1);
    const std::size_t second = rest.find(kNameSeparator);
    if (second == std::string_view::npos) {
        return {all.substr(0, first), rest, {}};
    }
    return {all.substr(0, first), rest.substr(0, second), rest.substr(second + 1)};
}

// Rebuilds the name as written for messages, e.g. prefix "g" and local "gpx" give "g:gpx"; without
// a prefix just "gpx".
std::string QualifiedName(const ElementName& name) {
    std::string text;
    if (!name.prefix.empty()) {
        text.append(name.prefix);
        text.push_back(':');
    }
    text.append(name.local);
    return text;
}

// An empty URI counts as GPX, so a document that declares no xmlns at all is still read.
bool InGpxNamespace(std::string_view uri) {
    return uri.empty() || uri == kGpx10 || uri == kGpx11;
}

QString Line(long long line) {
    return QString::number(line);
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Appending rather than operator+ keeps GCC 12's -Wrestrict false alarm away.
std::string Numbered(std::string_view prefix, std::size_t number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

// QString::toStdString yields UTF-8, which keeps what() in UTF-8.
GpxReadError Error(const QString& message, long long line) {
    return GpxReadError(message.toStdString(), line);
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The text without the white space around it, as QString::trimmed() takes it
// away (Unicode spaces included: those go the QString way).
std::string Trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsAsciiSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsAsciiSpace(text[end - 1])) {
        --end;
    }
    text = text.substr(begin, end - begin);
    // ASCII white space is already gone here; only when a non-ASCII byte sits at either end can a
    // Unicode space remain, so only then does the text take the slower QString path.
    if (!text.empty() && (static_cast<unsigned char>(text.front()) >= 0x80 ||
                          static_cast<unsigned char>(text.back()) >= 0x80)) {
        return Utf8(text).trimmed().toStdString();
    }
    return std::string(text);
}

// A decimal number as QString::toDouble reads it: the common forms straight
// from the bytes, anything else through Qt itself, so both accept the same.
std::optional<double> ReadDouble(std::string_view text) {
    std::string_view digits = text;
    while (!digits.empty() && IsAsciiSpace(digits.front())) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && IsAsciiSpace(digits.back())) {
        digits.remove_suffix(1);
    }
    // std::from_chars rejects a leading '+', so one is dropped here. "+12.5" becomes "12.5", while
    // "+-1" and "++1" keep the sign and fall through to Qt, which rejects them as before.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-' && digits[1] != '+') {
        digits.remove_prefix(1);
    }
    // Only text made of digits, dots, exponents and signs is tried with from_chars; anything else
    // (other characters, Unicode spaces) goes straight to Qt.
    const bool plain =
        !digits.empty() && digits.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
    if (plain) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                  value, std::chars_format::general);
        // The whole text must be consumed. An out-of-range value such as "1e999" sets an error and
        // also falls through to Qt, so the result matches Qt's either way.
        if (error == std::errc() && end == digits.data() + digits.size()) {
            return value;
        }
    }
    bool ok = false;
    const double value = Utf8(text).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Waypoints by name, latitude and longitude, compactly: 8 bytes each, a 64-bit
// hash of the three, in pieces of 1 MiB; each full piece goes to an unnamed
// temporary file (kept in memory only when none can be made), so the register
// costs two pieces of memory whatever the number of waypoints. A route that
// repeats the waypoints in their order (as Wayfrel writes it) is recognised by
// comparing the hash after the last one found, reading the file in order; any
// other look-up goes through an open-addressing table of hashes and indexes
// (16 bytes a waypoint), built only then. Two different points share a hash
// with a chance of n/2⁶⁴ per look-up (below 10⁻¹³ for a million waypoints).
class WaypointRegister {
  public:
    // Hashes are appended in the order waypoints are read, which is the order the sequential path
    // of Contains relies on.
    void Add(std::string_view name, double latitude, double longitude) {
        // A new piece starts when the last one holds kPiece hashes; the full one is offered to the
        // file first.
        if (pieces_.empty() || pieces_.back().size() == kPiece) {
            if (!pieces_.empty()) {
                Spill();
            }
            pieces_.emplace_back();
            pieces_.back().reserve(kPiece);
        }
        pieces_.back().push_back(Hash(name, latitude, longitude));
        ++count_;
    }

    // Returns whether a waypoint with this hash was added, and moves next_ past it so a route
    // following the waypoints' order stays on the cheap path.
    bool Contains(std::string_view name, double latitude, double longitude) {
        const std::uint64_t hash = Hash(name, latitude, longitude);
        // Sequential path: the route point matches the waypoint right after the last one found,
        // read via At without any table.
        if (next_ < count_ && At(next_) == hash) {
            ++next_;
            return true;
        }
        if (count_ == 0) {
            return false;
        }
        // Falls back to the hash table, building or extending it only now, and only as far as the
        // waypoints added so far.
        IndexAll();
        const std::size_t mask = table_.size() - 1;
        // Linear probing always ends: IndexAll keeps the table at least twice as large as the
        // count, so an empty slot is always reached.
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& held = table_[slot];
            if (held.index == kEmpty) {
                return false;
            }
            if (held.hash == hash) {
                // Resumes the sequential path after the waypoint found, e.g. a route that starts
                // midway through the waypoints then continues in order.
                next_ = held.index + 1;
                return true;
            }
        }
    }

  private:
    // 1 MiB of 8-byte hashes, i.e. 131072 hashes a piece.
    static constexpr std::size_t kPiece = (std::size_t{1} << 20) / sizeof(std::uint64_t);
    // Marks an empty slot and "no piece cached"; no real index or piece number reaches it.
    static constexpr std::size_t kEmpty = ~std::size_t{0};
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t index = kEmpty;
    };
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // The last full piece to the temporary file, when every piece before it
    // is there too.
    void Spill() {
        // Spills only when every earlier piece is already in the file, so the file holds pieces
        // 0..spilled_-1 contiguously. After one failure nothing more is spilled and all later
        // pieces stay in memory.
        if (spilled_ + 1 != pieces_.size() || spillFailed_) {
            return;
        }
        if (!file_) {
            file_.reset(std::tmpfile());
        }
        std::vector<std::uint64_t>& piece = pieces_.back();
        // The piece is written at the end of the file and flushed before its memory is released,
        // so a failed write loses nothing.
        if (!file_ || std::fseek(file_.get(), 0, SEEK_END) != 0 ||
            std::fwrite(piece.data(), sizeof(std::uint64_t), kPiece, file_.get()) != kPiece ||
            std::fflush(file_.get()) != 0) {
            spillFailed_ = true;  // what cannot go to the file stays in memory
            return;
        }
        // Assigning a fresh vector frees the capacity, which clear() would keep.
        piece = std::vector<std::uint64_t>();
        ++spilled_;
    }

    // For index 300000: piece 2, position 300000 − 262144 = 37856. Pieces below spilled_ are read
    // from the file at offset piece × 1 MiB.
    std::uint64_t At(std::size_t index) {
        const std::size_t piece = index / kPiece;
        if (piece >= spilled_) {
            return pieces_[piece][index % kPiece];
        }
        // One spilled piece is kept in cache_, so in-order reading reads each piece from the file
        // once.
        if (cached_ != piece) {
            cache_.resize(kPiece);
            const long offset = static_cast<long>(piece * kPiece * sizeof(std::uint64_t));
            if (std::fseek(file_.get(), offset, SEEK_SET) != 0 ||
                std::fread(cache_.data(), sizeof(std::uint64_t), kPiece, file_.get()) != kPiece) {
                throw GpxReadError("无法读回临时文件中的航点", 0);
            }
            cached_ = piece;
        }
        return cache_[index % kPiece];
    }

    static std::uint64_t Mix(std::uint64_t h) {  // splitmix64's finaliser
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    }

    // Hashes the doubles' bit patterns, so exactly equal coordinates match; 0.0 and −0.0 hash
    // differently.
    static std::uint64_t Hash(std::string_view name, double latitude, double longitude) {
        std::uint64_t lat = 0;
        std::uint64_t lon = 0;
        std::memcpy(&lat, &latitude, sizeof lat);
        std::memcpy(&lon, &longitude, sizeof lon);
        return Mix(std::hash<std::string_view>{}(name) ^ Mix(lat ^ Mix(lon)));
    }

    // Brings the table up to every waypoint added so far.
    void IndexAll() {
        // Nothing new since the last call: the table already holds every waypoint.
        if (indexed_ == count_) {
            return;
        }
        // Growth rebuilds the table from scratch. For 600 waypoints the table needs at least 1200
        // slots, so it starts at 1024, doubles to 2048, and all 600 are reinserted.
        if (count_ * 2 > table_.size()) {
            std::size_t size = 1024;
            while (size < count_ * 2) {
                size *= 2;
            }
            table_.assign(size, Slot{});
            indexed_ = 0;
        }
        const std::size_t mask = table_.size() - 1;
        // Inserts in index order, only the waypoints added since the last call unless the table
        // was just rebuilt.
        for (; indexed_ < count_; ++indexed_) {
            const std::uint64_t hash = At(indexed_);
            std::size_t slot = hash & mask;
            while (table_[slot].index != kEmpty) {
                slot = (slot + 1) & mask;
            }
            table_[slot] = {hash, indexed_};
        }
    }

    std::vector<std::vector<std::uint64_t>> pieces_;  // the spilt ones left empty
    // All waypoints added, in memory and in the file together.
    std::size_t count_ = 0;
    std::unique_ptr<std::FILE, CloseFile> file_;
    std::size_t spilled_ = 0;  // the first pieces, in the file
    bool spillFailed_ = false;
    std::vector<std::uint64_t> cache_;  // one piece read back
    // Which spilled piece cache_ holds, or kEmpty before any read back.
    std::size_t cached_ = kEmpty;
    std::vector<Slot> table_;
    std::size_t indexed_ = 0;  // waypoints the table holds
    std::size_t next_ = 0;     // the waypoint after the last one found
};

// What the element being read is, for what its children mean.
enum class Frame : unsigned char { kSkip, kRoot, kRoute, kTrack, kSegment, kPoint, kText };
// Which field the text of the current kText frame goes to when the element ends.
enum class TextTarget : unsigned char { kPointName, kPointEle, kTrackName };

// The parse shared by ReadGpx (every point kept, track points named when
// their track ends) and GpxPointStream (each point handed over when it ends).
class Parse {
  public:
    // Collects when `handler` is empty.
    explicit Parse(GpxPointStream::Handler handler) : handler_(std::move(handler)) {
        // A namespace-aware parser: element names arrive joined with kNameSeparator and are taken
        // apart by Split.
        parser_ = XML_ParserCreateNS(nullptr, kNameSeparator);
        if (parser_ == nullptr) {
            throw std::bad_alloc();
        }
        // Triplets add the prefix to each name, so error messages can show the root element as
        // written.
        XML_SetReturnNSTriplet(parser_, 1);
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Parse::Start, &Parse::End);
        XML_SetCharacterDataHandler(parser_, &Parse::Characters);
        // Any entity declaration fails the parse at once, so no entity is ever expanded.
        XML_SetEntityDeclHandler(parser_, &Parse::EntityDeclaration);
        XML_SetXmlDeclHandler(parser_, &Parse::Declaration);
    }
    ~Parse() { XML_ParserFree(parser_); }
    Parse(const Parse&) = delete;
    Parse& operator=(const Parse&) = delete;

    // A failure from an earlier call is thrown again, so a stream stays failed after its first
    // error.
    void Feed(const char* data, std::size_t size, bool final) {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (HoldStart(data, size, final)) {
            return;
        }
        if (!held_.empty()) {
            FeedHeld(final);
            return;
        }
        Parts(data, size, final);
    }

    // Expat takes int lengths: large pieces go in slices.
    void Parts(const char* data, std::size_t size, bool final) {
        // Records the first two bytes whether they come from the caller, held_ or expat's buffer.
        NoteStart(data, size);
        constexpr std::size_t kSlice = std::size_t{1} << 30;
        // A do-while, so Finish's empty final call still reaches XML_Parse and expat checks that
        // the document is complete.
        do {
            const std::size_t part = std::min(size, kSlice);
            // Only the last slice of a final call is marked final; earlier slices of the same call
            // are not.
            const bool last = final && part == size;
            if (XML_Parse(parser_, data, static_cast<int>(part), last ? 1 : 0) ==
                XML_STATUS_ERROR) {
                Failed();
            }
            data += part;
            size -= part;
        } while (size > 0);
    }

    // Room in expat's own buffer, capped at 1 GiB because expat takes an int; the caller must hand
    // over no more than it asked for.
    char* Buffer(std::size_t size) {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        void* buffer =
            XML_GetBuffer(parser_, static_cast<int>(std::min(size, std::size_t{1} << 30)));
        if (buffer == nullptr) {
            throw std::bad_alloc();
        }
        // Kept so that FeedBuffer can look at the bytes the caller wrote (held start, first two
        // bytes).
        buffer_ = static_cast<const char*>(buffer);
        return static_cast<char*>(buffer);
    }

    // Never final: the end of the document goes through Finish.
    void FeedBuffer(std::size_t size) {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        // While the start is held, the buffer's bytes are copied into held_ and expat's buffer is
        // left unparsed.
        if (HoldStart(buffer_, size, false)) {
            return;
        }
        if (!held_.empty()) {
            FeedHeld(false);
            return;
        }
        NoteStart(buffer_, size);
        // The bytes are already in expat's buffer, so they are parsed without the copy XML_Parse
        // makes.
        if (XML_ParseBuffer(parser_, static_cast<int>(size), 0) == XML_STATUS_ERROR) {
            Failed();
        }
    }

    // Mutable so that ReadGpx can move the points out.
    std::vector<GpxPoint>& points() { return points_; }
    const GpxCounts& counts() const { return counts_; }

  private:
    long long CurrentLine() const {
        return static_cast<long long>(XML_GetCurrentLineNumber(parser_));
    }

    // Stops the parse with `error`, thrown once expat returns.
    void Stop(std::exception_ptr error) {
        // Keeps the first error only: later ones arise while expat is already stopping.
        if (!failure_) {
            failure_ = std::move(error);
        }
        // A non-resumable stop makes the running XML_Parse return XML_STATUS_ERROR, which lands in
        // Failed.
        XML_StopParser(parser_, XML_FALSE);
    }

    void Fail(const QString& message, long long line) {
        Stop(std::make_exception_ptr(Error(message, line)));
    }

    // An error stored by a callback takes precedence; otherwise the error comes from expat's own
    // code.
    [[noreturn]] void Failed() {
        if (!failure_) {
            failure_ = std::make_exception_ptr(ParseError());
        }
        std::rethrow_exception(failure_);
    }

    GpxReadError ParseError() const {
        const XML_Error code = XML_GetErrorCode(parser_);
        const long long line = CurrentLine();
        // No elements before any root means the file holds no element at all. After a root, the
        // same code means a cut-off document (below).
        if (code == XML_ERROR_NO_ELEMENTS && !rootSeen_) {
            return Error(QStringLiteral("GPX文件中没有任何元素（第%1行）").arg(Line(line)), line);
        }
        // Names the encoding taken from the XML declaration, if one was read.
        if (code == XML_ERROR_UNKNOWN_ENCODING || code == XML_ERROR_INCORRECT_ENCODING) {
            return Error(
                QStringLiteral("GPX文件第%1行声明的编码“%2”无法读取（GPX文件应为UTF-8编码）")
                    .arg(Line(line), Utf8(encoding_)),
                line);
        }
        if (rootEnded_) {
            // After </gpx> expat names a broken byte or a stray word as it
            // happens to cut its tokens; either is junk after the document.
            return Error(
                QStringLiteral("GPX文件第%1行不是有效的XML：%2")
                    .arg(Line(line),
                         QString::fromLatin1(XML_ErrorString(XML_ERROR_JUNK_AFTER_DOC_ELEMENT))),
                line);
        }
        // An invalid token at a byte of 0x80 or more in a UTF-8 document is reported as bad UTF-8
        // rather than as a generic token error.
        if (code == XML_ERROR_INVALID_TOKEN && NotUtf8Here()) {
            return Error(QStringLiteral("GPX文件第%1行不是有效的UTF-8编码（文件应为UTF-8，或在"
                                        "开头声明它的编码）")
                             .arg(Line(line)),
                         line);
        }
        // These three codes all mean the bytes stopped mid-document, e.g. a file cut inside
        // "<trkpt", reported when Finish is called.
        const QString reason = code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                                       code == XML_ERROR_PARTIAL_CHAR
                                   ? QStringLiteral("文件提前结束")
                                   : QString::fromLatin1(XML_ErrorString(code));
        return Error(QStringLiteral("GPX文件第%1行不是有效的XML：%2").arg(Line(line), reason),
                     line);
    }

    // Holds the document's first bytes back until there are four (or the
    // document ends): expat decides the encoding on them, and where it stops
    // in a broken start would otherwise depend on how the bytes were handed
    // over. True when `data` was held (then appended to held_, which is fed
    // with the bytes that complete it).
    bool HoldStart(const char* data, std::size_t size, bool final) {
        if (startFed_) {
            return false;
        }
        // Feeding 2 bytes, then 3, holds the 2; the second call makes 5, marks the start fed, and
        // appends the 3 so FeedHeld parses all 5 together. A first piece of 4 or more bytes is
        // never copied.
        if (held_.size() + size < 4 && !final) {
            held_.append(data, size);
            return true;
        }
        startFed_ = true;
        if (!held_.empty()) {
            held_.append(data, size);
        }
        return false;
    }

    // The held first bytes (with the piece that completed them) to expat.
    void FeedHeld(bool final) {
        // Swapping empties held_ before parsing, so later calls take the direct path.
        std::string start;
        start.swap(held_);
        Parts(start.data(), start.size(), final);
    }

    // Keeps the document's first two bytes, which decide whether expat reads
    // it as UTF-16.
    void NoteStart(const char* data, std::size_t size) {
        // Stops after two bytes in total, across however many calls they span.
        for (std::size_t i = 0; i < size && started_ < 2; ++i) {
            start_[started_++] = static_cast<unsigned char>(data[i]);
        }
    }

    // Whether expat takes the document for UTF-16, as it does by its first
    // two bytes (a byte-order mark, or a zero byte among them).
    bool ReadAsUtf16() const {
        // Fewer than two bytes cannot be UTF-16 to expat.
        if (started_ < 2) {
            return false;
        }
        const unsigned first = start_[0];
        const unsigned second = start_[1];
        return (first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE) ||
               first == 0 || second == 0;
    }

    // Whether expat stopped at a byte that cannot start a character in a
    // UTF-8 document. Only for a document expat reads as UTF-8: where it
    // stops in one it reads as UTF-16 depends on how the bytes were handed
    // over.
    bool NotUtf8Here() const {
        if (ReadAsUtf16()) {
            return false;
        }
        // An absent encoding declaration counts as UTF-8. Any other declared encoding, such as
        // ISO-8859-1, is never blamed on UTF-8.
        const bool declaredUtf8 =
            encoding_.empty() || QString::fromStdString(encoding_).compare(
                                     QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
        if (!declaredUtf8) {
            return false;
        }
        int offset = 0;
        int size = 0;
        // The context is expat's buffer and offset, the position where it stopped; only a byte at
        // or above 0x80 there is taken as broken UTF-8.
        const char* context = XML_GetInputContext(parser_, &offset, &size);
        return context != nullptr && offset >= 0 && offset < size &&
               static_cast<unsigned char>(context[offset]) >= 0x80;
    }

    // Remembered for the encoding error message; an XML declaration without an encoding leaves it
    // empty.
    static void XMLCALL Declaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
        static_cast<Parse*>(data)->encoding_ = encoding != nullptr ? encoding : "";
    }

    // The failure is stored and the parser stopped; the error surfaces when XML_Parse returns.
    static void XMLCALL EntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*,
                                          const XML_Char*) {
        auto* self = static_cast<Parse*>(data);
        const long long line = self->CurrentLine();
        self->Fail(QStringLiteral("GPX文件含有DTD实体声明，不予读取（第%1行）").arg(Line(line)),
                   line);
    }

    // Exceptions must not cross expat's C frames, so each is caught, stored by Stop and thrown
    // again after expat returns.
    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* self = static_cast<Parse*>(data);
        try {
            self->StartElement(Split(name), attributes);
        } catch (...) {
            self->Stop(std::current_exception());
        }
    }

    static void XMLCALL End(void* data, const XML_Char*) {
        auto* self = static_cast<Parse*>(data);
        try {
            self->EndElement();
        } catch (...) {
            self->Stop(std::current_exception());
        }
    }

    // Expat may split one text run over several calls, so text accumulates until the element ends.
    // Text of elements nested inside a text element is ignored, since the top frame is then kSkip.
    static void XMLCALL Characters(void* data, const XML_Char* text, int size) {
        auto* self = static_cast<Parse*>(data);
        if (!self->stack_.empty() && self->stack_.back() == Frame::kText) {
            self->text_.append(text, static_cast<std::size_t>(size));
        }
    }

    void StartElement(const ElementName& name, const XML_Char** attributes) {
        // The first element is the root: it is checked by local name only, in any namespace.
        if (stack_.empty()) {
            rootSeen_ = true;
            if (name.local != "gpx") {
                const long long line = CurrentLine();
                Fail(QStringLiteral("文件不是GPX文件：第%1行的根元素是<%2>，不是<gpx>")
                         .arg(Line(line), Utf8(QualifiedName(name))),
                     line);
                return;
            }
            stack_.push_back(Frame::kRoot);
            return;
        }
        // Below the root, only GPX-namespace elements count, so an extension's own <name> or <ele>
        // is passed over.
        const bool gpx = InGpxNamespace(name.uri);
        const std::string_view local = name.local;
        // Anything not recognised under its parent becomes kSkip, and so does everything below a
        // kSkip or kText frame.
        Frame frame = Frame::kSkip;
        switch (stack_.back()) {
            case Frame::kRoot:
                if (gpx && local == "wpt") {
                    frame = StartPoint(GpxPointKind::kWaypoint, attributes);
                } else if (gpx && local == "rte") {
                    frame = Frame::kRoute;
                } else if (gpx && local == "trk") {
                    StartTrack();
                    frame = Frame::kTrack;
                }
                break;
            case Frame::kRoute:
                if (gpx && local == "rtept") {
                    frame = StartPoint(GpxPointKind::kRoutePoint, attributes);
                }
                break;
            case Frame::kTrack:
                if (gpx && local == "name") {
                    frame = StartText(TextTarget::kTrackName);
                } else if (gpx && local == "trkseg") {
                    frame = Frame::kSegment;
                }
                break;
            case Frame::kSegment:
                if (gpx && local == "trkpt") {
                    frame = StartPoint(GpxPointKind::kTrackPoint, attributes);
                }
                break;
            case Frame::kPoint:
                if (gpx && local == "name") {
                    frame = StartText(TextTarget::kPointName);
                } else if (gpx && local == "ele") {
                    // The line of the opening tag, used for an error raised later when the text
                    // ends.
                    eleLine_ = CurrentLine();
                    frame = StartText(TextTarget::kPointEle);
                }
                break;
            case Frame::kText:
            case Frame::kSkip:
                break;
        }
        // Every start pushes exactly one frame, so the matching End always pops the frame of its
        // own element.
        stack_.push_back(frame);
    }

    void EndElement() {
        // Expat still reports the end of an empty element whose start stopped
        // the parse (before its frame was pushed).
        if (stack_.empty()) {
            return;
        }
        const Frame frame = stack_.back();
        stack_.pop_back();
        // Set when </gpx> pops the last frame; ParseError then treats any later failure as junk
        // after the document.
        rootEnded_ = stack_.empty();
        switch (frame) {
            case Frame::kPoint:
                EndPoint();
                break;
            case Frame::kText:
                EndText();
                break;
            case Frame::kTrack:
                EndTrack();
                break;
            default:
                break;
        }
    }

    // Starts collecting afresh, so text from earlier elements never leaks into this one.
    Frame StartText(TextTarget target) {
        target_ = target;
        text_.clear();
        return Frame::kText;
    }

    void EndText() {
        std::string text = Trimmed(text_);
        switch (target_) {
            case TextTarget::kPointName:
                point_.name = std::move(text);
                break;
            case TextTarget::kPointEle:
                // An empty or all-space <ele> leaves the point without an elevation instead of
                // failing.
                if (!text.empty()) {
                    point_.elevation = Number(text, "高程", eleLine_);
                }
                break;
            case TextTarget::kTrackName:
                // In stream mode unnamed points of this track were already handed over named from
                // "T<n>", so a late name could no longer apply to them.
                if (handler_ && trackUnnamedHandedOver_) {
                    throw GpxOrderError("track name after its unnamed points");
                }
                trackName_ = std::move(text);
                break;
        }
    }

    // Rejects infinities and NaN as well as non-numbers; the message quotes the untrimmed text.
    double Number(std::string_view text, const char* what, long long line) {
        const std::optional<double> value = ReadDouble(text);
        if (!value || !std::isfinite(*value)) {
            throw Error(QStringLiteral("GPX文件第%1行的%2“%3”不是数字")
                            .arg(Line(line), QString::fromUtf8(what), Utf8(text)),
                        line);
        }
        return *value;
    }

    // The attribute array alternates name and value and ends with a null; the first exact,
    // unprefixed match is used.
    double Coordinate(const XML_Char** attributes, const char* attribute, const char* what,
                      double limit, long long line) {
        const char* value = nullptr;
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
            if (std::strcmp(a[0], attribute) == 0) {
                value = a[1];
                break;
            }
        }
        if (value == nullptr) {
            throw Error(
                QStringLiteral("GPX文件第%1行的点缺少%2（%3）")
                    .arg(Line(line), QString::fromUtf8(what), QString::fromLatin1(attribute)),
                line);
        }
        const double number = Number(value, what, line);
        // Latitude 91 exceeds 90 and fails, while −90 and 90 pass: the limit is inclusive and
        // applies to the absolute value.
        if (std::fabs(number) > limit) {
            throw Error(QStringLiteral("GPX文件第%1行的%2%3超出范围（-%4至%4）")
                            .arg(Line(line), QString::fromUtf8(what),
                                 QString::number(number, 'g', 17), QString::number(limit)),
                        line);
        }
        return number;
    }

    // The same point_ is reused for every point, so name and elevation from the previous point are
    // cleared first.
    Frame StartPoint(GpxPointKind kind, const XML_Char** attributes) {
        const long long line = CurrentLine();
        point_.kind = kind;
        point_.name.clear();
        point_.elevation.reset();
        point_.latitude = Coordinate(attributes, "lat", "纬度", 90.0, line);
        point_.longitude = Coordinate(attributes, "lon", "经度", 180.0, line);
        return Frame::kPoint;
    }

    void StartTrack() {
        ++trackCount_;
        // In collect mode the track's points start at this index of points_, which EndTrack uses
        // to number them.
        trackFirst_ = points_.size();
        trackPosition_ = 0;
        trackName_.clear();
        trackUnnamed_.clear();
        trackUnnamedHandedOver_ = false;
    }

    // Counts every point read, including route points later dropped as repeats.
    void EndPoint() {
        switch (point_.kind) {
            case GpxPointKind::kWaypoint:
                ++counts_.waypoints;
                break;
            case GpxPointKind::kRoutePoint:
                ++counts_.routePoints;
                break;
            case GpxPointKind::kTrackPoint:
                ++counts_.trackPoints;
                ++trackPosition_;
                break;
        }
        // Waypoints and route points share one counter across the file, giving "P1", "P2", ….
        if (point_.name.empty()) {
            if (point_.kind != GpxPointKind::kTrackPoint) {
                point_.name = Numbered("P", ++unnamedCount_);
            } else if (!handler_) {
                trackUnnamed_.push_back(points_.size());
            } else {
                point_.name = TrackPrefix();
                point_.name += std::to_string(trackPosition_);
                trackUnnamedHandedOver_ = true;
            }
        }
        // Collect mode keeps every point and drops no repeats; that is left to
        // WithoutRepeatedRoutePoints.
        if (!handler_) {
            points_.push_back(point_);
            return;
        }
        switch (point_.kind) {
            case GpxPointKind::kWaypoint:
                // A route point already handed over cannot be withdrawn if a later waypoint turns
                // out to match it.
                if (routeHandedOver_) {
                    throw GpxOrderError("waypoint after a route point");
                }
                waypoints_.Add(point_.name, point_.latitude, point_.longitude);
                break;
            case GpxPointKind::kRoutePoint:
                // Route points matching a registered waypoint by name and exact coordinates are
                // counted and not handed over.
                if (waypoints_.Contains(point_.name, point_.latitude, point_.longitude)) {
                    ++counts_.repeatedRoutePoints;
                    return;
                }
                // Set only once a route point actually goes out, so repeats before any new point
                // still allow later waypoints.
                routeHandedOver_ = true;
                break;
            case GpxPointKind::kTrackPoint:
                break;
        }
        handler_(point_);
    }

    // The track name, or "T" with the track's number, followed by '-': e.g. "Ridge-" or "T2-".
    std::string TrackPrefix() const {
        std::string prefix = trackName_.empty() ? Numbered("T", trackCount_) : trackName_;
        prefix += '-';
        return prefix;
    }

    // Only collect mode has names left to assign here.
    void EndTrack() {
        if (handler_) {
            return;
        }
        const std::string prefix = TrackPrefix();
        for (std::size_t index : trackUnnamed_) {
            // Within a track only track points are collected, so the offset from trackFirst_ is
            // the position: trackFirst_ 10 and index 12 give "-3".
            points_[index].name = Numbered(prefix, index - trackFirst_ + 1);
        }
    }

    XML_Parser parser_ = nullptr;
    const char* buffer_ = nullptr;  // expat's buffer, as Buffer() gave it
    std::string held_;              // the first bytes, until there are four
    // Set once the first four bytes (or the final call) have gone through HoldStart.
    bool startFed_ = false;
    unsigned char start_[2] = {};
    // How many of the first two bytes start_ holds.
    std::size_t started_ = 0;
    GpxPointStream::Handler handler_;
    // The first error of the parse, thrown by every later call.
    std::exception_ptr failure_;
    std::string encoding_;
    bool rootSeen_ = false;
    bool rootEnded_ = false;  // </gpx> read: whatever follows is junk
    // One frame per open element, root included.
    std::vector<Frame> stack_;

    GpxPoint point_;
    std::string text_;
    // Only meaningful while the top frame is kText.
    TextTarget target_ = TextTarget::kPointName;
    long long eleLine_ = 0;
    // Shared by waypoints and route points across the file.
    std::size_t unnamedCount_ = 0;

    std::size_t trackCount_ = 0;
    std::size_t trackFirst_ = 0;
    std::size_t trackPosition_ = 0;
    std::string trackName_;
    // Collect mode: indexes in points_ of this track's unnamed points.
    std::vector<std::size_t> trackUnnamed_;
    // Stream mode: whether a point of this track was named from the provisional prefix.
    bool trackUnnamedHandedOver_ = false;

    std::vector<GpxPoint> points_;
    GpxCounts counts_;
    WaypointRegister waypoints_;
    // Once true, a later waypoint throws GpxOrderError.
    bool routeHandedOver_ = false;
};

}  // namespace

// An empty handler puts Parse in collect mode; the whole document goes in as one final piece.
std::vector<GpxPoint> ReadGpx(const QByteArray& document) {
    Parse parse(nullptr);
    parse.Feed(document.constData(), static_cast<std::size_t>(document.size()), true);
    // The points are moved out of the Parse, which is destroyed on return.
    return std::move(parse.points());
}

// Keeps Parse, and with it expat, out of the public header.
struct GpxPointStream::Impl {
    explicit Impl(Handler handler) : parse(std::move(handler)) {}
    Parse parse;
};

// A null handler is replaced by one that does nothing, so the Parse stays in stream mode and never
// collects points in memory.
GpxPointStream::GpxPointStream(Handler handler)
    : impl_(
          std::make_unique<Impl>(handler ? std::move(handler) : Handler([](const GpxPoint&) {}))) {}

GpxPointStream::~GpxPointStream() = default;

void GpxPointStream::Feed(const char* data, std::size_t size) {
    impl_->parse.Feed(data, size, false);
}

char* GpxPointStream::Buffer(std::size_t size) {
    return impl_->parse.Buffer(size);
}

void GpxPointStream::FeedBuffer(std::size_t size) {
    impl_->parse.FeedBuffer(size);
}

// An empty final piece: expat then reports a document that is not complete.
void GpxPointStream::Finish() {
    impl_->parse.Feed(nullptr, 0, true);
}

const GpxCounts& GpxPointStream::counts() const {
    return impl_->parse.counts();
}

namespace {

// The parser is kept here so the start handler can stop it; name stays empty unless an element
// starts.
struct FirstElement {
    XML_Parser parser = nullptr;
    std::optional<std::string> name;
};

// Takes the first element's name and stops at once, so nothing after it is parsed.
void XMLCALL FirstStart(void* data, const XML_Char* name, const XML_Char**) {
    auto* first = static_cast<FirstElement*>(data);
    first->name = QualifiedName(Split(name));
    XML_StopParser(first->parser, XML_FALSE);
}

// Entities are not expanded while looking for the first element either.
void XMLCALL FirstEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
    // Stops without a name, so text that declares entities yields no first element.
    XML_StopParser(static_cast<FirstElement*>(data)->parser, XML_FALSE);
}

}  // namespace

// A throwaway parser that is not told the input is final, so text cut before its first element
// parses without error.
std::optional<std::string> FirstElementName(QByteArrayView text, bool* endsEarly) {
    if (endsEarly != nullptr) {
        *endsEarly = false;
    }
    FirstElement first;
    first.parser = XML_ParserCreateNS(nullptr, kNameSeparator);
    if (first.parser == nullptr) {
        throw std::bad_alloc();
    }
    XML_SetReturnNSTriplet(first.parser, 1);
    XML_SetUserData(first.parser, &first);
    XML_SetStartElementHandler(first.parser, &FirstStart);
    XML_SetEntityDeclHandler(first.parser, &FirstEntity);
    const std::size_t size = static_cast<std::size_t>(text.size());
    // Only the first 1 GiB is looked at, as expat takes an int length.
    const int length = static_cast<int>(std::min<std::size_t>(size, std::size_t{1} << 30));
    const XML_Status status = XML_Parse(first.parser, text.data(), length, 0);
    // An OK status with no name means the text ended before any element. A stop in FirstStart or
    // any XML error returns an error status, and endsEarly stays false.
    const bool ended = status == XML_STATUS_OK && !first.name;
    XML_ParserFree(first.parser);
    if (ended && endsEarly != nullptr) {
        *endsEarly = true;
    }
    return first.name;
}

bool LooksLikeGpx(QByteArrayView text) {
    const std::optional<std::string> name = FirstElementName(text);
    if (!name) {
        return false;
    }
    // Drops any prefix, so "g:gpx" and "gpx" both count.
    const std::size_t colon = name->find(':');
    return (colon == std::string::npos ? *name : name->substr(colon + 1)) == "gpx";
}

std::vector<GpxPoint> WithoutRepeatedRoutePoints(std::vector<GpxPoint> points) {
    // Exact tuples: a route point is removed only when name, latitude and longitude all equal some
    // waypoint's, wherever that waypoint stands in the list.
    std::set<std::tuple<std::string, double, double>> waypoints;
    for (const GpxPoint& p : points) {
        if (p.kind == GpxPointKind::kWaypoint) {
            waypoints.emplace(p.name, p.latitude, p.longitude);
        }
    }
    // Waypoints and track points are all kept; the order of the rest is unchanged.
    std::erase_if(points, [&](const GpxPoint& p) {
        return p.kind == GpxPointKind::kRoutePoint &&
               waypoints.contains({p.name, p.latitude, p.longitude});
    });
    return points;
}

}  // namespace wayfrel
