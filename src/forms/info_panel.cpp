#include "forms/info_panel.h"

#include "log/module_log.h"
#include "rtl/string_list.h"
#include "rtl/text.h"
#include "toolkit/form.h"

#include <string>

namespace kv::forms {

namespace {

constexpr std::string_view kFrameHead =
    "<body scroll=\"no\" color=\"black\" bgcolor=\"#FFFFC0\" "
    "style=\"scrollbar-3dlight-color:#FFFFC0;scrollbar-arrow-color:#FFFFC0;scrollbar-base-color:#FFFFC0;"
    "scrollbar-darkshadow-color:#FFFFC0;scrollbar-face-color:#FFFFC0;scrollbar-highlight-color:#FFFFC0;"
    "scrollbar-shadow-color:#FFFFC0;\"  topmargin=\"3\" leftmargin=\"5\" rightmargin=\"0\" "
    "bottommargin=\"0\"><font face=\"serif,tahoma\"><b>";
constexpr std::string_view kFrameTail = "</b></font></body>";
constexpr std::string_view kLineEnd = "<br>";
constexpr std::string_view kPageEnd = "</body>";

// The picture reaches this far beyond the panel's right and bottom edges, and
// the page starts this far above and left of its top-left corner.
constexpr int kExtraWidth = 10;
constexpr int kExtraHeight = 15;
constexpr int kLead = 3;

// The page the panel draws for the text: cut at its bound, which the log
// tells when `report` (once for each text, not on every redraw of it).
std::string DrawnPage(std::string_view text, bool report) {
    std::string html = InfoPanelHtml(text);
    if (html.size() <= kMaxInfoPanelPage) return html;
    if (report)
        log::LogWrite("Info panel -> page of " + std::to_string(html.size()) + " bytes cut at " +
                      std::to_string(kMaxInfoPanelPage) + " bytes");
    html.resize(kMaxInfoPanelPage);
    return html;
}

} // namespace

std::string InfoPanelHtml(std::string_view text) {
    const std::string_view trimmed = trimBlanks(text);
    // The search is case-sensitive, so a text holding only "</BODY>" is wrapped like plain text.
    if (!trimmed.empty() && text.find(kPageEnd) != std::string_view::npos) return std::string(text);
    std::string html(kFrameHead);
    StringList lines;
    lines.setText(trimmed);
    // A text of the lines " a " and "b" becomes "a<br>b<br>" between head and tail; a blank text
    // leaves the frame empty.
    for (std::size_t i = 0; i < lines.count(); ++i) {
        html += trimBlanks(lines[i]);
        html += kLineEnd;
    }
    html += kFrameTail;
    return html;
}

void TInfoPanel::RenderInfoPanel(std::string_view text) {
    const bool changed = trimBlanks(text) != InfoPanelText;
    InfoPanelText = std::string(trimBlanks(text));
    const std::string html = DrawnPage(text, changed);
    const int width = Image.Width();
    const int height = Image.Height();
    // The picture is kept between redraws, which come after every edit; a
    // new one only when the panel's size changed.
    const winsys::Image& kept = Image.Picture();
    if (kept.width() != width + kExtraWidth || kept.height() != height + kExtraHeight)
        Image.SetPicture(winsys::Image(width + kExtraWidth, height + kExtraHeight, winsys::colors::kWhite));
    const winsys::Rect area{-kLead, -kLead, width + kExtraWidth, height + kExtraHeight};
    {
        const std::unique_ptr<winsys::Canvas> canvas = Image.PictureCanvas();
        if (!canvas) return;
        if (Library && Library->CanDraw()) {
            Library->DrawHTMLEx(html, FormWindow(), canvas->deviceContext(), area);
        } else {
            canvas->fillRect(area, winsys::colors::kWhite);
            canvas->pushClip(area);
            canvas->setFont(winsys::Font{});
            canvas->textOut({area.left, area.top}, kHtmlLibraryMissing);
            canvas->popClip();
        }
    }
    Image.Invalidate();
}

std::uint32_t TInfoPanel::FormWindow() const {
    const toolkit::TForm* form = Image.OwnerForm();
    const winsys::Window* window = form ? form->Handle() : nullptr;
    // Zero stands for no window, when the image has no form or the form has no handle yet.
    return window ? static_cast<std::uint32_t>(window->nativeHandle()) : 0;
}

} // namespace kv::forms
