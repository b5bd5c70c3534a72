// Every table of pixel kernels gives the same bytes: each against what its header promises, and
// the AVX2 table against the SSE2 one, over rows of every length up to a few vectors (so the
// scalar tails count), at odd offsets, and with runs of opaque and transparent pixels (the
// vectors' shortcuts) beside mixed ones.
#include "image/pixel_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace orvo::detail;

namespace {

// SSE2 is always present and comes first; the AVX2 getter returns null where it cannot be used,
// and then the tests cover SSE2 alone.
std::vector<const PixelKernels*> tables()
{
    std::vector<const PixelKernels*> all{&sse2PixelKernels()};
    if (const PixelKernels* avx2 = avx2PixelKernels())
        all.push_back(avx2);
    return all;
}

// Random words whose alpha comes in runs of 0, 255 and anything, and whose colours gather near
// the bounds the rules below use.
std::vector<std::uint32_t> pixels(std::size_t count, unsigned seed)
{
    // A fixed seed gives the same words on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    // Values on both sides of 128 and 160, the bounds in rules(), plus the ends of the range,
    // where a wrong signed or strict comparison shows.
    const std::uint8_t near[] = {0, 1, 127, 128, 129, 159, 160, 161, 254, 255};
    std::vector<std::uint32_t> out(count);
    int alphaKind = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A new kind is drawn for about one pixel in nine and may equal the old one, so runs last
        // 13 to 14 pixels on average, longer than the eight of an AVX2 vector.
        if (random() % 9 == 0)
            alphaKind = int(random() % 3);
        std::uint32_t word = 0;
        for (int c = 0; c < 3; ++c)
            word |= std::uint32_t(random() % 2 ? near[random() % 10] : random() % 256) << (8 * c);
        const std::uint32_t alpha = alphaKind == 0 ? 0 : alphaKind == 1 ? 255 : random() % 256;
        out[i] = word | alpha << 24;
    }
    return out;
}

// Red lies in the lowest byte and alpha in the highest: box(160, 160, 160, 0) is 0x00A0A0A0.
std::uint32_t box(int r, int g, int b, int a) { return std::uint32_t(r | g << 8 | b << 16 | a << 24); }

// Both bounds belong to the box, and each byte is judged alone, alpha included. With a low bound
// of 0x00A0A0A0, the pixel 0x00A0A09F is outside because its red is 159, although the other
// channels pass.
bool inside(std::uint32_t px, std::uint32_t low, std::uint32_t high)
{
    for (int s = 0; s < 32; s += 8)
        if (((px >> s) & 255) < ((low >> s) & 255) || ((px >> s) & 255) > ((high >> s) & 255))
            return false;
    return true;
}

struct RuleCase {
    const char* what;
    RecolorRule rule;
};

// A light opaque pixel 0xFFC8C8C8 lies in both boxes of the contour rule, so all its bits are
// replaced and it becomes 0x000000FF, transparent red. A dark one, 0xFF202020, lies in box B
// alone, keeps its alpha and becomes 0xFF0000FF, opaque red.
std::vector<RuleCase> rules()
{
    RecolorRule contour; // a drawing's recolour: light to transparent, everything red
    contour.lowA = box(160, 160, 160, 0), contour.highA = box(255, 255, 255, 255), contour.bitsA = 0xFF000000u;
    contour.lowB = box(0, 0, 0, 0), contour.highB = box(255, 255, 255, 255), contour.bitsB = 0x00FFFFFFu;
    contour.value = 0x000000FFu;
    RecolorRule tint; // a button's tint: dark pixels take a colour
    // The mask leaves alpha out, so a tinted pixel stays as opaque as it was. A channel of 128
    // still matches and 129 does not.
    tint.lowA = box(0, 0, 0, 0), tint.highA = box(128, 128, 128, 255), tint.bitsA = 0x00FFFFFFu, tint.value = 0x00123456u;
    RecolorRule empty = contour; // one channel's bounds crossed: nothing matches box A
    // No green value is both at least 200 and at most 199. Box B is inherited from the contour
    // rule and still matches, so the colours change while alpha stays.
    empty.lowA = box(160, 200, 160, 0), empty.highA = box(255, 199, 255, 255);
    RecolorRule streamed = contour;
    // Differs from the contour rule in this flag alone, so the bytes must come out the same, at
    // odd offsets too.
    streamed.streamStores = true;
    return {{"contour", contour}, {"tint", tint}, {"crossed bounds", empty}, {"streamed", streamed}};
}

} // namespace

TEST(PixelKernels, TheTableForThisCpuIsOneOfThem)
{
    const PixelKernels& chosen = pixelKernels();
    EXPECT_TRUE(&chosen == &sse2PixelKernels() || &chosen == avx2PixelKernels());
    // Without AVX2 the getter returns null, the address of a real table differs from it, and both
    // sides are false.
    EXPECT_EQ(&chosen == avx2PixelKernels(), avx2PixelKernels() != nullptr) << "AVX2 is used where the CPU has it";
}

TEST(PixelKernels, RecolorReplacesTheBitsOfEachBoxAPixelLiesIn)
{
    const std::vector<std::uint32_t> source = pixels(200, 1);
    for (const RuleCase& c : rules())
        for (const PixelKernels* k : tables())
            for (std::size_t offset : {0, 1, 3})
                for (std::size_t count = 0; offset + count <= 70; ++count) {
                    // The extra word at the end is a guard: a vector store that runs past the row
                    // would overwrite it. With a count of 0 nothing may be written at all.
                    std::vector<std::uint32_t> out(count + offset + 1, 0xDEADBEEFu);
                    k->recolor(source.data() + offset, out.data() + offset, count, c.rule);
                    for (std::size_t i = 0; i < count; ++i) {
                        const std::uint32_t px = source[offset + i];
                        // Both boxes are tested against the source pixel, never against the result
                        // of the other box, and their masks are joined before any bit is replaced.
                        const std::uint32_t bits = (inside(px, c.rule.lowA, c.rule.highA) ? c.rule.bitsA : 0)
                                                 | (inside(px, c.rule.lowB, c.rule.highB) ? c.rule.bitsB : 0);
                        ASSERT_EQ(out[offset + i], (px & ~bits) | (c.rule.value & bits))
                            << k->name << ", " << c.what << ", pixel " << i << " of " << count;
                    }
                    EXPECT_EQ(out[offset + count], 0xDEADBEEFu) << k->name << ": nothing written past the row";
                }
}

TEST(PixelKernels, RecolorInPlaceGivesWhatACopyGives)
{
    const std::vector<std::uint32_t> source = pixels(1000, 2);
    for (const RuleCase& c : rules())
        for (const PixelKernels* k : tables()) {
            std::vector<std::uint32_t> copy(source.size()), inPlace = source;
            k->recolor(source.data(), copy.data(), source.size(), c.rule);
            // Starting at the second pixel shifts the row by four bytes and leaves 999 pixels,
            // which do not divide into whole vectors. The first pixel lies outside the row and
            // must survive.
            k->recolor(inPlace.data() + 1, inPlace.data() + 1, source.size() - 1, c.rule);
            EXPECT_EQ(inPlace[0], source[0]);
            EXPECT_TRUE(std::equal(copy.begin() + 1, copy.end(), inPlace.begin() + 1)) << k->name << ", " << c.what;
        }
}

TEST(PixelKernels, PremultiplyAndSwapGiveQtsWords)
{
    const std::vector<std::uint32_t> source = pixels(300, 3);
    for (const PixelKernels* k : tables())
        for (std::size_t count : {0, 1, 7, 8, 9, 31, 300}) {
            std::vector<std::uint32_t> premultiplied(count), swapped(count);
            // The row function returns the AND of all source words, so its top byte is 255 exactly
            // when the whole row is opaque. An empty row gives all ones.
            std::uint32_t all = 0xFFFFFFFFu;
            for (std::size_t i = 0; i < count; ++i)
                all &= source[i];
            EXPECT_EQ(k->premultiplyRow(source.data(), premultiplied.data(), count), all) << k->name;
            k->swapRedBlueOpaque(source.data(), swapped.data(), count);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t px = source[i], a = px >> 24;
                // Divides by 255 with shifts. For c = 200 and a = 128, t is 25600, and (25600 +
                // 100 + 128) >> 8 gives 100. With a = 255 a channel of 255 stays 255.
                const auto scaled = [a](std::uint32_t c) { const std::uint32_t t = c * a; return (t + (t >> 8) + 0x80) >> 8; };
                const std::uint32_t expected = a << 24 | scaled(px & 255) << 16 | scaled((px >> 8) & 255) << 8 | scaled((px >> 16) & 255);
                ASSERT_EQ(premultiplied[i], expected) << k->name << ", pixel " << i;
                // The source's alpha is ignored here and the colours are not scaled; red and blue
                // change places.
                ASSERT_EQ(swapped[i], 0xFF000000u | (px & 0xFF) << 16 | (px & 0xFF00) | ((px >> 16) & 0xFF)) << k->name;
            }
        }
}

TEST(PixelKernels, MergeRowsAreTheSameBytesInEveryTable)
{
    const std::vector<std::uint32_t> source = pixels(150, 4);
    const std::vector<std::uint32_t> background = pixels(150, 5);
    std::vector<int> stretched(150), identity(150);
    // The stretched map reads source columns 0, 0, 0, 2, 2, 4, 4 and so on up to 148, so it
    // repeats and skips pixels yet stays inside the 150 of the source.
    for (int i = 0; i < 150; ++i)
        stretched[std::size_t(i)] = i * 149 / 299 * 2 % 150, identity[std::size_t(i)] = i;
    for (bool sourceAlpha : {false, true})
        for (bool targetAlpha : {false, true})
            for (const std::vector<int>* xs : {&identity, &stretched})
                for (std::size_t count : {0, 3, 8, 17, 150}) {
                    std::vector<std::uint32_t> target = background;
                    // A target without alpha holds 255 in every alpha byte, so the random
                    // background is brought to that state first.
                    if (!targetAlpha)
                        for (std::uint32_t& px : target)
                            px |= 0xFF000000u;
                    std::vector<std::uint32_t> expected = target;
                    // The SSE2 result is the reference for the other table. Pixels with partial
                    // alpha are checked by that comparison alone, the two extremes also against
                    // fixed rules.
                    sse2PixelKernels().mergeRow(source.data(), xs->data(), expected.data(), count, sourceAlpha, targetAlpha);
                    for (std::size_t i = 0; i < count; ++i) { // the shortcuts, spot-checked
                        const std::uint32_t s = source[std::size_t((*xs)[i])], a = sourceAlpha ? s >> 24 : 255;
                        if (a == 255)
                            ASSERT_EQ(expected[i], s | 0xFF000000u);
                        // A transparent source pixel leaves the target alone, unless the target is
                        // fully transparent too; then the source word is taken over, hidden
                        // colours included.
                        if (a == 0)
                            ASSERT_EQ(expected[i], (target[i] >> 24) == 0 ? s : target[i]);
                    }
                    for (const PixelKernels* k : tables()) {
                        // Merging writes into its target, so each table starts from a fresh copy.
                        std::vector<std::uint32_t> merged = target;
                        k->mergeRow(source.data(), xs->data(), merged.data(), count, sourceAlpha, targetAlpha);
                        ASSERT_EQ(merged, expected) << k->name << ", " << count << " pixels";
                    }
                }
}
