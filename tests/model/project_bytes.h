/*
 * Builds the bytes of a project file with the program's own ValueWriter and WriteLayerRecord, so
 * tags come out as in a saved file while the caller may choose wrong values, leave some out or
 * stop early. Short methods append one value; longer ones put view, contour and tooth blocks
 * together from them. Appending returns the builder, so calls chain in file order until bytes()
 * ends the chain.
 */
#pragma once
// Crafting project files value by value, in file order, for the loader's tests.
#include "model/byte_stream.h"
#include "model/layer_record.h"
#include "model/project_file.h"
#include "model/value_stream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvo::test {

using Bytes = std::vector<std::uint8_t>;

class ProjectBytes {
public:
    ProjectBytes& str(const QString& s) { return apply([&] { m_out->WriteString(s); }); }
    ProjectBytes& flt(double v) { return apply([&] { m_out->WriteFloat(v); }); }
    ProjectBytes& dbl(double v) { return apply([&] { m_out->WriteDouble(v); }); }
    ProjectBytes& i32(std::int32_t v) { return apply([&] { m_out->WriteInteger(v); }); }
    ProjectBytes& i64(std::int64_t v) { return apply([&] { m_out->WriteInteger(v); }); }
    ProjectBytes& boolean(bool v) { return apply([&] { m_out->WriteBoolean(v); }); }
    ProjectBytes& raw(const Bytes& b) { return apply([&] { m_out->Write(b.data(), b.size()); }); }
    ProjectBytes& layer(const Layer& l = Layer{}) { return apply([&] { WriteLayerRecord(*m_out, l); }); }
    // Takes width and height, as the file does, whereas the model's Rect is given by its right and
    // bottom edges.
    ProjectBytes& rect(int left, int top, int width, int height) { return i32(left).i32(top).i32(width).i32(height); }

    ProjectBytes& header(const QString& name = "", double version = kProjectFileVersion)
    {
        return str("ToskOrvo").flt(version).str(name);
    }
    ProjectBytes& disabledView(int ordinal) { return i32(ordinal).boolean(false); }
    // An enabled view's block up to its contours (items of a 516 file).
    ProjectBytes& enabledViewStart(int ordinal, bool withLayers = true)
    {
        // Enabled, active, transparency 255. The fixed angle and the two layer flags belong to the
        // 516 layout; without them this is a 515 block.
        i32(ordinal).boolean(true).boolean(true).i32(255);
        if (withLayers)
            i32(0).boolean(false).boolean(false);
        return rect(0, 0, 0, 0);
    }
    // Enabled, but without a loaded picture: the second flag being false ends the contour's block,
    // so no colour or sizes follow.
    ProjectBytes& plainContour(int ordinal) { return i32(ordinal).boolean(true).boolean(false); }
    ProjectBytes& plainContours()
    {
        for (int c = 0; c < 5; ++c)
            plainContour(c);
        return *this;
    }
    ProjectBytes& tooth(int number) { return i32(number).boolean(false).boolean(false).i32(-1).rect(0, 0, 0, 0).layer(); }
    ProjectBytes& teeth()
    {
        for (int number : {11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45})
            tooth(number);
        return *this;
    }
    ProjectBytes& noAnnotations() { return i64(0); }
    // A whole file with one enabled view of no pictures; `at` picks which view is enabled.
    ProjectBytes& simpleProject(int enabled = 0)
    {
        header();
        for (int v = 0; v < 4; ++v) {
            if (v == enabled)
                enabledViewStart(v).plainContours().teeth().noAnnotations();
            else
                disabledView(v);
        }
        return i32(enabled);
    }

    Bytes bytes()
    {
        // The writer buffers, so without the flush the sink could lack the last values.
        m_out->FlushBuffer();
        return m_sink->Bytes();
    }

private:
    template <typename F>
    ProjectBytes& apply(F&& f)
    {
        f();
        return *this;
    }
    // The sink is declared first because the writer refers to it. Both live on the heap, so that
    // reference still holds when a builder is moved.
    std::unique_ptr<MemorySink> m_sink = std::make_unique<MemorySink>();
    std::unique_ptr<ValueWriter> m_out = std::make_unique<ValueWriter>(*m_sink);
};

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace orvo::test
