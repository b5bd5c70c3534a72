// A repaint of the kept scene picture drawn in bands of whole rows, one per core. The bands do
// more than draw: the first pass converts new layer copies where it draws them, while the rows
// are in its core's cache, and the last hands its rows on to the window the same way.
#include "platform/surface/surface_scene_bands.h"

#include "image/parallel.h"
#include "platform/surface/prepared_picture.h"
#include "platform/surface/surface_renderer.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvo {

QRect RowBands::band(int index) const
{
    return QRect(rows.left(), rows.top() + index * rowsPerBand, rows.width(), rowsPerBand);
}

bool RowBands::hold(int top, int height) const
{
    return top >= rows.top() && top + height <= rows.top() + count * rowsPerBand;
}

RowBands cutIntoBands(const QRect& rows, std::int64_t pixels)
{
    const int count = int(std::clamp<std::int64_t>(pixels / kPixelsPerBand, 1,
                                                    std::min<std::int64_t>(ParallelThreadCount(), rows.height())));
    return {rows, count, (rows.height() + count - 1) / count};
}

namespace {

// A row written past this core's caches, for a picture that is read only later (the window's by
// the X server): no cache line of it is read in only to be overwritten.
void copyRowPastCaches(uchar* to, const std::uint32_t* row, std::size_t bytes)
{
    const auto* from = reinterpret_cast<const uchar*>(row);
    std::size_t done = 0;
#if defined(__SSE2__)
    for (; done < bytes && (reinterpret_cast<std::uintptr_t>(to + done) & 15) != 0; done += 4)
        std::memcpy(to + done, from + done, 4);
    for (; done + 16 <= bytes; done += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + done),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done)));
    _mm_sfence();
#endif
    std::memcpy(to + done, from + done, bytes - done);
}

bool convertRows(const PendingPicture& picture, int begin, int end)
{
    return prepareRows(picture.source, picture.pixels, std::size_t(picture.image->bytesPerLine()), begin, end);
}

// What the bands do beside drawing: each converts the rows of the pending copies that lie in its
// rows, before it draws. Where those are all opaque, of a layer fully opaque, the layer covers that
// band's part of it as PlannedLayer::cover covers whole layers: what lies beneath is not drawn
// there.
// A layer so covering, and whose rows there are all to be repainted, is converted straight into
// the scene picture rather than into its copy: the copy's rows are filled when it is first drawn
// from (SurfaceRenderer::completeCopy). Where its rows turn out not all to be opaque, they are
// converted into the copy, and the band draws the layer from it over what lies beneath; the
// opaque rows that went into the scene picture before are drawn over with the same pixels.
class BandWork {
public:
    // `firstPass`: the steps of the pass that converts. A layer drawn in a later one may have
    // something drawn beneath it by a pass in between, so only the layers of this one go straight
    // into the scene picture.
    BandWork(const ScenePlan& plan, std::span<const SceneStep> firstPass, QImage& scene)
        : m_plan(plan), m_sceneBits(scene.bits()), m_sceneStride(std::size_t(scene.bytesPerLine())),
          m_sceneRect(scene.rect()), m_intoScene(plan.pending.size(), 0), m_transparent(plan.pending.size()),
          m_copyLeftOut(plan.pending.size()), m_opaqueRows(plan.pending.size() * std::size_t(plan.bands.count), 0),
          m_inScene(m_opaqueRows.size(), 0)
    {
        for (std::size_t n = 0; n < plan.pending.size(); ++n) {
            m_intoScene[n] = plan.layers[std::size_t(plan.pending[n].layer)].fullOpacity &&
                             std::any_of(firstPass.begin(), firstPass.end(),
                                         [&](const SceneStep& step) { return step.level == plan.pending[n].layer; });
            m_order.push_back(n);
        }
        // Converted into the scene picture from the bottom up, as they would be drawn.
        std::sort(m_order.begin(), m_order.end(),
                  [&](std::size_t a, std::size_t b) { return plan.pending[a].layer < plan.pending[b].layer; });
    }

    uchar* sceneBits() const { return m_sceneBits; }

    void convert(int band)
    {
        const QRect rows = m_plan.bands.band(band);
        for (const std::size_t n : m_order) {
            const PendingPicture& picture = m_plan.pending[n];
            const PlannedLayer& layer = m_plan.layers[std::size_t(picture.layer)];
            const int top = layer.placed.top();
            const int height = picture.source.height();
            const int begin = std::clamp(rows.top() - top, 0, height);
            const int end = std::clamp(rows.bottom() + 1 - top, 0, height);
            if (begin >= end)
                continue;
            const QRect part(layer.placed.left(), top + begin, layer.placed.width(), end - begin);
            const bool intoScene =
                m_intoScene[n] && m_sceneRect.contains(part) && (QRegion(part) - m_plan.region).isEmpty();
            const bool opaque =
                intoScene ? convertIntoScene(picture, part, begin, end) : convertRows(picture, begin, end);
            m_inScene[index(n, band)] = intoScene && opaque;
            if (intoScene && opaque)
                m_copyLeftOut[n].store(true, std::memory_order_relaxed);
            m_opaqueRows[index(n, band)] = opaque;
            if (!opaque)
                m_transparent[n].store(true, std::memory_order_relaxed);
        }
    }

    // Layer `level`'s part of `band` is in the scene picture already.
    bool convertedIntoScene(int band, int level) const
    {
        for (std::size_t n = 0; n < m_plan.pending.size(); ++n)
            if (m_plan.pending[n].layer == level)
                return m_inScene[index(n, band)];
        return false;
    }

    // Where in `band` the pending copies above layer `level` hide what lies beneath them.
    QRegion coveredAbove(int band, int level) const
    {
        const QRect rows = m_plan.bands.band(band);
        QRegion covered;
        for (std::size_t n = 0; n < m_plan.pending.size(); ++n) {
            const PlannedLayer& layer = m_plan.layers[std::size_t(m_plan.pending[n].layer)];
            if (m_plan.pending[n].layer > level && m_opaqueRows[index(n, band)] && layer.fullOpacity)
                covered += layer.placed.intersected(rows);
        }
        return covered;
    }

    // Layer `level` hides all beneath it in `band`: copied rather than blended, its pixels are the
    // same.
    bool hidesBeneath(int band, int level) const
    {
        if (level < 0)
            return false;
        const PlannedLayer& layer = m_plan.layers[std::size_t(level)];
        if (!layer.cover.isEmpty())
            return true;
        for (std::size_t n = 0; n < m_plan.pending.size(); ++n)
            if (m_plan.pending[n].layer == level && m_opaqueRows[index(n, band)] && layer.fullOpacity)
                return true;
        return false;
    }

    // Once the bands have converted the copies: which are opaque, for the repaints to come, and
    // which have rows still to be converted.
    void noteResults(std::unordered_map<qint64, bool>& opaquePictures) const
    {
        for (std::size_t n = 0; n < m_plan.pending.size(); ++n) {
            opaquePictures[m_plan.pending[n].image->cacheKey()] = !m_transparent[n].load();
            *m_plan.pending[n].complete = !m_copyLeftOut[n].load();
        }
    }

private:
    std::size_t index(std::size_t picture, int band) const
    {
        return picture * std::size_t(m_plan.bands.count) + std::size_t(band);
    }

    // Rows [begin, end) of the picture, which lie at `part` of the scene picture, converted there
    // one by one through a row of this core's nearest cache, as long as each is opaque: a row that
    // is not would hide a layer beneath that is in the scene picture already. At the first such
    // row all of them go into the copy instead, for the band to draw from; false then.
    bool convertIntoScene(const PendingPicture& picture, const QRect& part, int begin, int end) const
    {
        std::vector<std::uint32_t> row(std::size_t(part.width()));
        const std::size_t bytes = row.size() * 4;
        uchar* out = m_sceneBits + std::size_t(part.top()) * m_sceneStride + std::size_t(part.left()) * 4;
        for (int y = begin; y < end; ++y, out += m_sceneStride) {
            if (!prepareRowsAt(picture.source, y, y + 1, reinterpret_cast<uchar*>(row.data()), bytes))
                return convertRows(picture, begin, end);
            copyRowPastCaches(out, row.data(), bytes);
        }
        return true;
    }

    const ScenePlan& m_plan;
    // Taken once on the calling thread: a band taking them could detach the picture under another.
    uchar* const m_sceneBits;
    const std::size_t m_sceneStride;
    const QRect m_sceneRect;
    std::vector<char> m_intoScene;
    std::vector<std::size_t> m_order;
    std::vector<std::atomic<bool>> m_transparent;
    std::vector<std::atomic<bool>> m_copyLeftOut;
    // Each band writes its own entries only; they are read after the pass.
    std::vector<char> m_opaqueRows;
    std::vector<char> m_inScene;
};

// A step to draw over `clip`; copied rather than blended where it hides all beneath it.
struct ClippedStep {
    const SceneStep* step;
    QRegion clip;
    bool hidesBeneath = false;
};

void drawSteps(QPainter& painter, const std::vector<ClippedStep>& steps)
{
    for (const ClippedStep& step : steps) {
        painter.save();
        if (step.hidesBeneath)
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        step.step->draw(painter, step.clip);
        painter.restore();
    }
}

// The steps of `run` that have anything left to draw over `part` of `band`, each over what of it
// the band does not know to be hidden: banded steps draw within the clip they are given, so a band
// with none left needs no painter (most bands of a new layer converted into the picture).
std::vector<ClippedStep> bandSteps(std::span<const SceneStep> run, const QRegion& part, const BandWork& work, int band)
{
    std::vector<ClippedStep> steps;
    for (const SceneStep& step : run) {
        if (work.convertedIntoScene(band, step.level))
            continue;
        QRegion clip = part - work.coveredAbove(band, step.level);
        if (!clip.isEmpty())
            steps.push_back({&step, std::move(clip), work.hidesBeneath(band, step.level)});
    }
    return steps;
}

// One pass over the bands: consecutive banded steps share it, so the pool is woken once for them.
struct BandPass {
    const ScenePlan& plan;
    std::span<const SceneStep> run;
    BandWork& work;
    bool converting; // the first pass converts the pending copies
    const std::function<void(const QRect&)>* finish; // the last hands the rows on
    const QImage& image;
    // Taken once on the calling thread: a band taking them could detach the picture under another.
    uchar* bits;
};

void drawBand(const BandPass& pass, int band)
{
    const QRect rows = pass.plan.bands.band(band);
    if (pass.converting)
        pass.work.convert(band);
    const QRegion part = pass.plan.region.intersected(rows);
    if (const std::vector<ClippedStep> steps = bandSteps(pass.run, part, pass.work, band); !steps.empty()) {
        // A painter per band, each on its own image over the same pixels.
        QImage view(pass.bits, pass.image.width(), pass.image.height(), pass.image.bytesPerLine(),
                    pass.image.format());
        view.setDevicePixelRatio(pass.image.devicePixelRatio());
        QPainter painter(&view);
        painter.setClipRegion(part);
        drawSteps(painter, steps);
    }
    if (pass.finish)
        (*pass.finish)(rows.intersected(pass.plan.bands.rows));
}

// Rows not handed on by a pass over the bands are handed on in bands of their own.
void handOnInBands(const QRect& rows, const std::function<void(const QRect&)>& finish)
{
    if (rows.isEmpty())
        return;
    const RowBands pieces = cutIntoBands(rows, std::int64_t(rows.width()) * rows.height());
    ParallelFor(std::size_t(pieces.count),
                [&](std::size_t piece) { finish(pieces.band(int(piece)).intersected(rows)); });
}

// The rows of the plan's finish area above and below its bands.
void handOnBeyondBands(const ScenePlan& plan, const std::function<void(const QRect&)>& finish)
{
    const QRect& area = plan.finishArea;
    const QRect& bands = plan.bands.rows;
    handOnInBands(QRect(area.left(), area.top(), area.width(), bands.top() - area.top()), finish);
    handOnInBands(QRect(area.left(), bands.bottom() + 1, area.width(), area.bottom() - bands.bottom()), finish);
}

} // namespace

bool convertWhole(const PendingPicture& picture)
{
    std::atomic<bool> opaque{true};
    detail::parallelRows(
        picture.source.height(), picture.source.width(),
        [&](int begin, int end) {
            if (!convertRows(picture, begin, end))
                opaque.store(false, std::memory_order_relaxed);
        },
        std::size_t(kPixelsPerBand));
    return opaque.load();
}

void SurfaceRenderer::drawScene(QImage& image, const ScenePlan& plan, const std::vector<SceneStep>& steps,
                                const std::function<void(const QRect&)>& finish)
{
    std::size_t firstPass = 0;
    while (firstPass < steps.size() && steps[firstPass].banded)
        ++firstPass;
    BandWork work(plan, std::span(steps.data(), firstPass), image);
    for (std::size_t first = 0; first < steps.size();) {
        std::size_t last = first + 1;
        while (last < steps.size() && steps[last].banded == steps[first].banded)
            ++last;
        const std::span<const SceneStep> run(steps.data() + first, last - first);
        const bool finishing = last == steps.size() && steps[first].banded;
        if (!steps[first].banded || plan.bands.count <= 1) {
            QPainter painter(&image);
            painter.setClipRegion(plan.region);
            std::vector<ClippedStep> whole;
            for (const SceneStep& step : run)
                whole.push_back({&step, plan.region});
            drawSteps(painter, whole);
        } else {
            const BandPass pass{plan, run, work, first == 0, finishing && finish ? &finish : nullptr, image,
                                work.sceneBits()};
            ParallelFor(std::size_t(plan.bands.count), [&](std::size_t band) { drawBand(pass, int(band)); });
            if (pass.converting)
                work.noteResults(m_opaquePictures);
            if (finishing) {
                if (finish)
                    handOnBeyondBands(plan, finish);
                return;
            }
        }
        first = last;
    }
    if (finish)
        handOnInBands(plan.finishArea, finish);
}

} // namespace orvo
