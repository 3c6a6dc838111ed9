/*
 * Checks that each fixture's encoding is detected and that its parsed structure matches the case
 * table. Decoding, parsing, writing and re-encoding in the detected encoding must give back the
 * original bytes exactly. Also checks encoding names, a GBK-to-UTF-8 conversion, and the refusal
 * of a marked file that is not UTF-8.
 */
#include "io/parcel_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <variant>

#include "formats/parcel_file.h"

namespace wayfrel {
namespace {

// EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
// void; a missing fixture is still reported by its name.
QByteArray Fixture(const char* name) {
    QFile file(QString(WAYFREL_FIXTURES_DIR "/parcels/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Every variant read and written back unchanged is the same bytes.
TEST(ParcelText, FixturesReadAndWrittenBackByteForByte) {
    // One row per fixture: the encoding it must be detected as and what its first parcel must look
    // like once read. The rows cover nine, twelve and thirteen fields per line, zone in Y or not,
    // open and closed first rings, and a two-parcel file.
    const struct {
        const char* file;
        ParcelEncoding encoding;
        std::size_t parcels;
        std::size_t fields;  // of the first parcel line
        const char* name;    // of the first parcel
        bool zoneInY;
        bool closed;  // the first ring repeats its first point
    } cases[] = {
        {"nine-fields-zone-in-y.txt", ParcelEncoding::kUtf8, 1, 9, "某某地块", true, true},
        {"twelve-fields-hole-gbk.txt", ParcelEncoding::kGbk, 1, 12, "东岗村地块", false, true},
        {"thirteen-fields-open-rings-bom.txt", ParcelEncoding::kUtf8WithBom, 1, 13,
         "高标准农田三号", true, false},
        {"two-parcels-gbk-extension.txt", ParcelEncoding::kGbk, 2, 9, "一号地块", true, true},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = Fixture(c.file);
        const std::optional<ParcelText> text = DecodeParcelBytes(bytes, nullptr);
        ASSERT_TRUE(text) << c.file;
        EXPECT_EQ(text->encoding, c.encoding) << c.file;
        auto read = ReadParcelFile(text->utf8);
        // On a failed read, the first error's message is printed.
        ASSERT_TRUE(std::holds_alternative<ParcelFile>(read))
            << std::get<std::vector<ParcelError>>(read).front().message;
        const ParcelFile& file = std::get<ParcelFile>(read);
        EXPECT_EQ(file.parcels.size(), c.parcels) << c.file;
        EXPECT_EQ(file.parcels[0].fields.size(), c.fields) << c.file;
        EXPECT_EQ(file.parcels[0].name(), c.name) << c.file;
        EXPECT_EQ(file.system.zoneInY, c.zoneInY) << c.file;
        EXPECT_EQ(file.parcels[0].rings[0].RepeatsFirst(), c.closed) << c.file;
        // Written back in the encoding it was detected as, so equality with the original bytes
        // holds only if detection, reading and writing all lose nothing, byte-order mark included.
        const std::optional<QByteArray> back =
            EncodeParcelText(WriteParcelFile(file), text->encoding);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, bytes) << c.file;
    }
}

TEST(ParcelText, EncodingsNamedAndRefused) {
    EXPECT_EQ(ParcelEncodingNamed("GBK"), ParcelEncoding::kGbk);
    EXPECT_EQ(ParcelEncodingNamed("utf-8-bom"), ParcelEncoding::kUtf8WithBom);
    EXPECT_FALSE(ParcelEncodingNamed("big5"));
    // GBK text written as UTF-8 and back.
    const std::optional<ParcelText> gbk =
        DecodeParcelBytes(QByteArray("\xB5\xD8\xBF\xE9"), nullptr);
    ASSERT_TRUE(gbk);
    EXPECT_EQ(gbk->utf8, "地块");
    EXPECT_EQ(*EncodeParcelText(gbk->utf8, ParcelEncoding::kUtf8), QByteArray("地块"));
    QString error;
    // A byte-order mark followed by bytes that are not UTF-8 is refused rather than read as GBK,
    // and the reason is filled in.
    EXPECT_FALSE(DecodeParcelBytes(QByteArray("\xEF\xBB\xBF\xB5\xD8"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace wayfrel
