// What the operator sees after every field edit: the full repaint of an
// editing window on the headless desktop's software canvas. A frame at 60 Hz
// is 16 ms.
//
// The sample window, 439 by 522 pixels of text and bevels, is what any window
// of the module costs; the credit enquiry's window shows an order stored with
// 6, 60 or 600 numbers in its called-side telephone list, a field the credit
// form keeps folded away, so all three should cost the same; and typing into
// a paying number of 1,000 characters costs a key and the repaint after it.
// The baseline only fills a window of that size and draws its lines of text.
#include "bench_host.h"
#include "forms/credit_enquiry_form.h"
#include "forms/module_form.h"
#include "plugin/descriptor.h"
#include "toolkit/edit.h"
#include "winsys/posix/headless_desktop.h"
#include "winsys/sample_form.h"

#include <benchmark/benchmark.h>
#include <stdexcept>
#include <string>

namespace {

using namespace kv::winsys;
namespace bench = kv::bench;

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

// The module started with its real window, showing one stored credit
// enquiry for editing.
class CreditWindow {
public:
    explicit CreditWindow(const std::string& stored) : Module(&FormClass) {
        Handle = bench::CreateBlank(1000, stored);
        bench::Message show(13);
        if (!bench::Send(Handle, kv::blank::message_codes::kShowForm, show.Data()))
            throw std::runtime_error("the order was not shown");
        Form = dynamic_cast<kv::toolkit::TForm*>(kv::plugin::Descriptor().Form.get());
        if (!Form || !Form->Handle()) throw std::runtime_error("the module has no window");
    }
    ~CreditWindow() { bench::FreeObject(Handle); }
    CreditWindow(const CreditWindow&) = delete;
    CreditWindow& operator=(const CreditWindow&) = delete;

    void Repaint() {
        Form->Handle()->invalidate();
        Form->Handle()->update();
    }
    kv::toolkit::TEdit& Field(std::string_view name) {
        auto* edit = dynamic_cast<kv::toolkit::TEdit*>(Form->FindComponent(name));
        if (!edit) throw std::runtime_error("no such field");
        return *edit;
    }
    ScriptedInput& Keyboard() { return Form->Application().Desktop().scriptedInput(); }

private:
    const kv::forms::tModuleFormClass<kv::forms::TfmSpravkaCredit> FormClass;
    bench::Module Module;
    std::uint32_t Handle = 0;
    kv::toolkit::TForm* Form = nullptr;
};

// Ten-digit numbers of the office's dialling area, as a stored comma list.
std::string PhoneList(std::int64_t count) {
    std::string list;
    for (std::int64_t i = 0; i < count; ++i)
        list.append(i ? "," : "").append(std::to_string(4950000000 + i));
    return list;
}

void CreditWindowRepaint(benchmark::State& state) {
    const std::string phones = PhoneList(state.range(0));
    CreditWindow window(bench::StoredText(0) + "7=" + phones + "\r\n");
    if (window.Field("edDestPhones").Text() != phones) throw std::runtime_error("the list was not loaded");
    for (auto _ : state)
        window.Repaint();
    state.counters["text bytes"] = static_cast<double>(phones.size());
}
BENCHMARK(CreditWindowRepaint)->ArgName("phones")->Arg(6)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

// The least a repaint of the credit window must do: its area filled and as
// many lines of text as it shows drawn straight on the canvas.
void BaselineFillAndTextOfTheCreditWindow(benchmark::State& state) {
    HeadlessDesktop screen;
    Image picture(kv::forms::TfmSpravkaMTF::kClientWidth, kv::forms::TfmSpravkaMTF::kClientHeight);
    const auto canvas = screen.imageCanvas(picture);
    canvas->setFont({.face = "MS Sans Serif", .size = 8});
    const std::string line = "4951234567, 4951234568, 4951234569";
    for (auto _ : state) {
        canvas->fillRect({0, 0, picture.width(), picture.height()}, colors::kFace);
        for (int row = 0; row < 20; ++row)
            canvas->textOut({8, 8 + row * 16}, line);
    }
}
BENCHMARK(BaselineFillAndTextOfTheCreditWindow)->Unit(benchmark::kMillisecond);

// One key a round, a digit typed at the end or Backspace taking it again,
// each delivered and the window repainted after it.
void TypingIntoAPayingNumber(benchmark::State& state) {
    CreditWindow window(bench::StoredText(0));
    kv::toolkit::TEdit& field = window.Field("edCliPhone");
    field.SetFocus();
    field.SetText(std::string(static_cast<std::size_t>(state.range(0)), '4'));
    window.Keyboard().pressKey(keys::kEnd);
    window.Keyboard().deliverInput();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            window.Keyboard().pressKey(keys::kBack);
        else
            window.Keyboard().type("5");
        typed = !typed;
        window.Keyboard().deliverInput();
        window.Repaint();
    }
    if (field.Text().size() < static_cast<std::size_t>(state.range(0)))
        throw std::runtime_error("the keys did not reach the field");
}
BENCHMARK(TypingIntoAPayingNumber)->ArgName("characters")->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
