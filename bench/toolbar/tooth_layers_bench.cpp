// Re-rendering the tooth layers after a colour change, with twenty placed teeth on a view of
// 12-megapixel pictures: composing the outline drawing once per tooth and cutting it, against
// composing it once and cutting every tooth from that one composite. Both give the same pixels;
// the program does the second.
//
// Run (release build): build-rel/bin/bench_tooth_layers
// Prints the time of each way (best of several rounds) and their ratio, per-tooth ÷ once.
#include "bench_timing.h"
#include "bench_pictures.h"

#include "model/orvo_views.h"
#include "image/crop.h"
#include "workplace/layer_stack.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace orvo;
using orvo::bench::bestMilliseconds;

int main()
{
    TOrvoViews views(1920, 1080);
    TOrvoCustomView* view = views.Views(vtVestibular);
    view->SetEnabled(true);
    view->Contours(ctImage)->SetIEBitmap(bench::photoLikePicture());
    for (TOrvoContourType type : {ctInitial, ctOrdtodontic, ctProsthetic}) {
        view->Contours(type)->SetIEBitmap(bench::lineDrawingWithAlpha());
        view->Contours(type)->SetActive(true);
    }
    // Twenty teeth side by side on the composite, as a clinician would mark them.
    const Bitmap& composite = view->CurrentImage();
    const int w = composite.width() / 10, h = composite.height() / 2;
    for (int i = 0; i < view->ToothCount(); ++i) {
        TOrvoTooth* tooth = view->Teeth(i);
        tooth->SetEnabled(true);
        tooth->SetActive(true);
        tooth->SetInitialRect(Rect::fromSize((i % 10) * w, (i / 10) * h, w, h));
    }
    const std::vector<TOrvoTooth*> teeth = layer_stack::toothLayerOrder(*view, nullptr);

    std::vector<Bitmap> perTooth(teeth.size()), once;
    const auto composeForEachTooth = [&] {
        for (std::size_t i = 0; i < teeth.size(); ++i)
            perTooth[i] = cropped(view->ContoursImages(false, false), teeth[i]->InitialRect());
    };
    const auto composeOnce = [&] { once = layer_stack::toothPictures(*view, teeth); };

    Color colour = 0x0000FF;
    const auto recolour = [&] {
        colour ^= 0x00FFFF;
        view->Contours(ctInitial)->SetColor(colour);
    };

    const int rounds = 5;
    const double design = bestMilliseconds(rounds, composeForEachTooth);
    const double ours = bestMilliseconds(rounds, composeOnce);
    const double recolourOnly = bestMilliseconds(rounds, recolour);
    bool same = once.size() == perTooth.size();
    for (std::size_t i = 0; same && i < once.size(); ++i)
        same = once[i] == perTooth[i];

    std::printf("view: 4 pictures of %dx%d, composite %dx%d, %zu tooth layers\n", bench::photoLikePicture().width(),
                bench::photoLikePicture().height(), composite.width(), composite.height(), teeth.size());
    std::printf("re-render, composite per tooth : %8.2f ms\n", design);
    std::printf("re-render, one composite       : %8.2f ms\n", ours);
    std::printf("ratio per tooth / once         : %8.2f (target >= 10)\n", design / ours);
    std::printf("recolouring one drawing (both) : %8.2f ms\n", recolourOnly);
    std::printf("whole colour change ratio      : %8.2f\n", (recolourOnly + design) / (recolourOnly + ours));
    std::printf("same pixels                    : %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
