// The information panel of the call-order form: a text about the order or
// the paying account, wrapped into a page when it is plain, drawn by the HTML
// library into the panel's picture, or an error line when there is none.
#pragma once

#include "forms/html_library.h"
#include "toolkit/image.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kv::forms {

// The page for a panel text: the text unchanged when it holds "</body>" and
// is not blank; else the frame's head, each line of the trimmed text trimmed
// and followed by "<br>", and the frame's tail.
std::string InfoPanelHtml(std::string_view text);

// The most of a page the panel draws. The module's own templates are about
// a kilobyte and a filled one a few more; a page far beyond that comes from a
// template file or a host gone wrong, and drawing it all would hold the
// host's window for seconds on every redraw. Past this, the page is cut.
inline constexpr std::size_t kMaxInfoPanelPage = 256 * 1024;

inline constexpr std::string_view kHtmlLibraryMissing = "Error:Pirvex.dll do not found!!!";

class TInfoPanel {
public:
    // Draws into `image` (imgAdditionalInfo) with `library`, which may be
    // null; both must outlive the panel.
    TInfoPanel(toolkit::TImage& image, const THtmlLibrary* library) : Image(image), Library(library) {}

    void RenderInfoPanel(std::string_view text);
    const std::string& GetInfoPanelText() const { return InfoPanelText; }

private:
    std::uint32_t FormWindow() const;

    toolkit::TImage& Image;
    const THtmlLibrary* Library;
    std::string InfoPanelText;
};

} // namespace kv::forms
