#include "platform/gtk/gtk_print.h"

#include <gdk/gdk.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace tarnvale::gtk {

namespace {

// A picture larger than this is decoded at a smaller size that keeps its proportions, which bounds
// what one picture costs in memory (about 256 MB at four bytes a pixel).
constexpr double kLargestPicturePixels = 8192.0 * 8192.0;

struct SurfaceFree {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

struct PrintRun {
  PrintJob job;
  std::function<void(PrintOutcome)> done;
  std::string draw_error;  // the first page that could not be drawn
  // Each picture decoded once for the whole job; the one surface on every page is embedded once.
  std::map<std::string, Surface> pictures;
};

// `shrunk` (a bool) is set when the picture is decoded smaller than it is.
void on_size_prepared(GdkPixbufLoader* loader, gint width, gint height, gpointer shrunk) {
  const double pixels = static_cast<double>(width) * height;
  if (pixels <= kLargestPicturePixels) return;
  *static_cast<bool*>(shrunk) = true;
  const double shrink = std::sqrt(kLargestPicturePixels / pixels);
  gdk_pixbuf_loader_set_size(loader, std::max(1, static_cast<int>(width * shrink)), std::max(1, static_cast<int>(height * shrink)));
}

bool is_jpeg(const Bytes& bytes) { return bytes.size() > 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff; }

// The picture as an image surface, or null with `error` set.
Surface decode_picture(const std::string& digest, const Bytes& bytes, std::string& error) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool shrunk = false;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size_prepared), &shrunk);
  GError* failure = nullptr;
  const bool read = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &failure) &&
                    gdk_pixbuf_loader_close(loader, &failure);
  GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (!read) gdk_pixbuf_loader_close(loader, nullptr);
  Surface surface(pixbuf ? gdk_cairo_surface_create_from_pixbuf(pixbuf, 1, nullptr) : nullptr);
  g_object_unref(loader);
  if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = failure ? failure->message : "无法读取图片";
    if (failure) g_error_free(failure);
    return nullptr;
  }
  if (failure) g_error_free(failure);
  auto* id = new std::string(digest);
  cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(id->data()),
                              id->size(), [](void* p) { delete static_cast<std::string*>(p); }, id);
  // A JPEG goes into a PDF as its own bytes rather than as decoded pixels, unless it was decoded smaller.
  if (is_jpeg(bytes) && !shrunk) {
    auto* copy = new Bytes(bytes);
    cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, copy->data(), copy->size(),
                                [](void* p) { delete static_cast<Bytes*>(p); }, copy);
  }
  return surface;
}

cairo_surface_t* picture_surface(PrintRun& run, const std::string& digest, std::string& error) {
  auto found = run.pictures.find(digest);
  if (found != run.pictures.end()) return found->second.get();
  const Bytes* bytes = run.job.source->picture(digest);
  if (!bytes) {
    error = "图片没有交来";
    return nullptr;
  }
  Surface surface = decode_picture(digest, *bytes, error);
  if (!surface) return nullptr;
  return run.pictures.emplace(digest, std::move(surface)).first->second.get();
}

// Draws a standalone SVG over the whole page. No base file: the renderer then loads nothing but
// data addresses. The SVG comes from our own page, and pictures inlined in it may be larger than the
// parser's default limits allow.
// False with `problem` set when it cannot be drawn.
bool render_svg(cairo_t* cr, const std::string& svg, const RsvgRectangle& viewport, std::string& problem) {
  GError* error = nullptr;
  GInputStream* stream = g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr);
  RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error);
  g_object_unref(stream);
  const bool drawn = handle && rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (handle) g_object_unref(handle);
  if (!drawn) problem = error ? error->message : "无法绘制";
  if (error) g_error_free(error);
  return drawn;
}

// One picture layer: the layer's SVG, drawn into a mask, says where the picture shows; the picture's
// unit square is placed by the layer's matrix in page pixels, scaled to the paper.
bool render_picture(cairo_t* cr, PrintRun& run, const PrintPage& page, const PrintLayer& layer,
                    const RsvgRectangle& viewport, std::string& problem) {
  cairo_surface_t* picture = picture_surface(run, layer.picture, problem);
  if (!picture) return false;
  cairo_push_group_with_content(cr, CAIRO_CONTENT_COLOR_ALPHA);
  const bool masked = render_svg(cr, layer.svg, viewport, problem);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  if (!masked) {
    cairo_pattern_destroy(mask);
    return false;
  }
  const auto& m = layer.matrix;
  cairo_matrix_t place;
  cairo_matrix_init_scale(&place, viewport.width / page.width_px, viewport.height / page.height_px);
  cairo_matrix_t own{m[0], m[1], m[2], m[3], m[4], m[5]};
  cairo_matrix_multiply(&place, &own, &place);
  cairo_matrix_scale(&place, 1.0 / cairo_image_surface_get_width(picture), 1.0 / cairo_image_surface_get_height(picture));
  if (cairo_matrix_invert(&place) != CAIRO_STATUS_SUCCESS) {  // a picture of no area shows nothing
    cairo_pattern_destroy(mask);
    return true;
  }
  cairo_pattern_t* source = cairo_pattern_create_for_surface(picture);
  cairo_pattern_set_matrix(source, &place);
  // No edge repeat: the PDF keeps the picture as one image instead of a raster of the page.
  cairo_pattern_set_extend(source, CAIRO_EXTEND_NONE);
  cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
  cairo_save(cr);
  cairo_set_source(cr, source);
  cairo_mask(cr, mask);
  cairo_restore(cr);
  cairo_pattern_destroy(source);
  cairo_pattern_destroy(mask);
  return true;
}

GtkPageSetup* page_setup_for(double width_mm, double height_mm) {
  GtkPageSetup* setup = gtk_page_setup_new();
  // The paper is named by its portrait size and turned by the orientation, as printers expect.
  const bool landscape = width_mm > height_mm;
  const double short_side = landscape ? height_mm : width_mm;
  const double long_side = landscape ? width_mm : height_mm;
  GtkPaperSize* paper = gtk_paper_size_new_custom("tarnvale-page", "", short_side, long_side, GTK_UNIT_MM);
  // A known paper (A4, A3, ...) of the same size is used by name, so printers pick the right tray.
  GList* known = gtk_paper_size_get_paper_sizes(FALSE);
  for (GList* item = known; item; item = item->next) {
    auto* candidate = static_cast<GtkPaperSize*>(item->data);
    if (std::abs(gtk_paper_size_get_width(candidate, GTK_UNIT_MM) - short_side) < 0.5 &&
        std::abs(gtk_paper_size_get_height(candidate, GTK_UNIT_MM) - long_side) < 0.5) {
      gtk_paper_size_free(paper);
      paper = gtk_paper_size_copy(candidate);
      break;
    }
  }
  g_list_free_full(known, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_paper_size_free(paper);
  gtk_page_setup_set_orientation(setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
  for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                   gtk_page_setup_set_right_margin}) {
    set(setup, 0, GTK_UNIT_MM);
  }
  return setup;
}

void on_request_page_setup(GtkPrintOperation*, GtkPrintContext*, gint page_nr, GtkPageSetup* setup, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  if (page_nr < 0 || static_cast<std::size_t>(page_nr) >= run->job.source->page_count()) return;
  const auto [width_mm, height_mm] = run->job.source->page_size_mm(static_cast<std::size_t>(page_nr));
  GtkPageSetup* own = page_setup_for(width_mm, height_mm);
  gtk_page_setup_set_paper_size(setup, gtk_page_setup_get_paper_size(own));
  gtk_page_setup_set_orientation(setup, gtk_page_setup_get_orientation(own));
  g_object_unref(own);
}

void on_draw_page(GtkPrintOperation* operation, GtkPrintContext* context, gint page_nr, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  if (page_nr < 0 || static_cast<std::size_t>(page_nr) >= run->job.source->page_count()) return;
  std::string problem;
  // One page is read from the spool, drawn and let go before the next.
  const std::optional<PrintPage> page = run->job.source->page(static_cast<std::size_t>(page_nr), problem);
  if (page) {
    cairo_t* cr = gtk_print_context_get_cairo_context(context);
    const RsvgRectangle viewport{0, 0, gtk_print_context_get_width(context), gtk_print_context_get_height(context)};
    for (const PrintLayer& layer : page->layers) {
      if (!layer.picture.empty()) {
        if (!render_picture(cr, *run, *page, layer, viewport, problem)) break;
        continue;
      }
      if (!render_svg(cr, layer.svg, viewport, problem)) break;
    }
  }
  if (!problem.empty()) {
    if (run->draw_error.empty()) run->draw_error = "第 " + std::to_string(page_nr + 1) + " 页无法绘制：" + problem;
    gtk_print_operation_cancel(operation);
  }
}

void on_done(GtkPrintOperation* operation, GtkPrintOperationResult result, gpointer data) {
  std::unique_ptr<PrintRun> run(static_cast<PrintRun*>(data));
  PrintOutcome outcome;
  if (!run->draw_error.empty()) {
    outcome.failure = "打印失败：" + run->draw_error;
  } else if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
    GError* error = nullptr;
    gtk_print_operation_get_error(operation, &error);
    outcome.failure = std::string("打印失败：") + (error ? error->message : "打印机报告了错误");
    if (error) g_error_free(error);
  } else if (result == GTK_PRINT_OPERATION_RESULT_CANCEL) {
    outcome.cancelled = true;
  }
  g_object_unref(operation);
  run->done(std::move(outcome));
}

}  // namespace

void run_print(GtkWindow* parent, PrintJob job, std::optional<PresetPrintTarget> preset,
               std::function<void(PrintOutcome)> done) {
  if (!job.source || job.source->page_count() == 0) {
    done(PrintOutcome{false, std::string("没有可打印的页面。")});
    return;
  }
  if (preset && !preset->pdf_path) {
    done(PrintOutcome{true, std::nullopt});
    return;
  }
  auto* run = new PrintRun{std::move(job), std::move(done), {}, {}};
  GtkPrintOperation* operation = gtk_print_operation_new();
  gtk_print_operation_set_n_pages(operation, static_cast<gint>(run->job.source->page_count()));
  gtk_print_operation_set_use_full_page(operation, TRUE);
  gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
  gtk_print_operation_set_allow_async(operation, TRUE);
  gtk_print_operation_set_show_progress(operation, FALSE);
  gtk_print_operation_set_job_name(operation, run->job.title.empty() ? "工艺卡片" : run->job.title.c_str());
  const auto [first_width, first_height] = run->job.source->page_size_mm(0);
  GtkPageSetup* first = page_setup_for(first_width, first_height);
  gtk_print_operation_set_default_page_setup(operation, first);
  g_object_unref(first);
  g_signal_connect(operation, "request-page-setup", G_CALLBACK(on_request_page_setup), run);
  g_signal_connect(operation, "draw-page", G_CALLBACK(on_draw_page), run);
  g_signal_connect(operation, "done", G_CALLBACK(on_done), run);

  GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
  if (preset) {
    // Straight to a PDF file, as the dialog's "Print to File" writes it, without asking for printers.
    gtk_print_operation_set_export_filename(operation, preset->pdf_path->c_str());
    action = GTK_PRINT_OPERATION_ACTION_EXPORT;
  }
  GError* error = nullptr;
  const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, parent, &error);
  // With asynchronous running "done" reports the end; a run that failed at once may not emit it.
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR && error) {
    g_error_free(error);
  }
}

}  // namespace tarnvale::gtk
