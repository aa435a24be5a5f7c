// What the operator sees after every field edit: the full repaint of the
// editing window, 439 by 522 pixels of text and bevels, on the headless
// desktop's software canvas. A frame at 60 Hz is 16 ms.
#include "winsys/posix/headless_desktop.h"
#include "winsys/sample_form.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv::winsys;

void FullRepaintOfTheEditingWindow(benchmark::State& state) {
    HeadlessDesktop screen;
    testing::SampleForm form;
    const auto w = screen.createWindow(
        {"", Border::Dialog, testing::SampleBounds(screen.screen(), {0, 0}), nullptr}, form);
    w->show();
    for (auto _ : state) {
        w->invalidate();
        w->update();
    }
}
BENCHMARK(FullRepaintOfTheEditingWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
