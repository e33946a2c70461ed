#include "platform/gtk/gtk_print.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <utility>

namespace tarnvale::gtk {

namespace {

struct PrintRun {
  PrintJob job;
  std::function<void(PrintOutcome)> done;
  std::string draw_error;  // the first page that could not be drawn
};

GtkPageSetup* page_setup_for(const PrintPage& page) {
  GtkPageSetup* setup = gtk_page_setup_new();
  // The paper is named by its portrait size and turned by the orientation, as printers expect.
  const bool landscape = page.width_mm > page.height_mm;
  const double short_side = landscape ? page.height_mm : page.width_mm;
  const double long_side = landscape ? page.width_mm : page.height_mm;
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
  if (page_nr < 0 || static_cast<std::size_t>(page_nr) >= run->job.pages.size()) return;
  GtkPageSetup* own = page_setup_for(run->job.pages[static_cast<std::size_t>(page_nr)]);
  gtk_page_setup_set_paper_size(setup, gtk_page_setup_get_paper_size(own));
  gtk_page_setup_set_orientation(setup, gtk_page_setup_get_orientation(own));
  g_object_unref(own);
}

void on_draw_page(GtkPrintOperation* operation, GtkPrintContext* context, gint page_nr, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  if (page_nr < 0 || static_cast<std::size_t>(page_nr) >= run->job.pages.size()) return;
  const PrintPage& page = run->job.pages[static_cast<std::size_t>(page_nr)];
  GError* error = nullptr;
  GInputStream* stream = g_memory_input_stream_new_from_data(page.svg.data(), static_cast<gssize>(page.svg.size()), nullptr);
  // No base file: the renderer then loads nothing but data addresses. The SVG comes from our own
  // page, and pictures inlined in it may be larger than the parser's default limits allow.
  RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, nullptr, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &error);
  g_object_unref(stream);
  if (handle) {
    cairo_t* cr = gtk_print_context_get_cairo_context(context);
    const RsvgRectangle viewport{0, 0, gtk_print_context_get_width(context), gtk_print_context_get_height(context)};
    rsvg_handle_render_document(handle, cr, &viewport, &error);
    g_object_unref(handle);
  }
  if (error) {
    if (run->draw_error.empty()) run->draw_error = "第 " + std::to_string(page_nr + 1) + " 页无法绘制：" + error->message;
    g_error_free(error);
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
  if (preset && !preset->pdf_path) {
    done(PrintOutcome{true, std::nullopt});
    return;
  }
  auto* run = new PrintRun{std::move(job), std::move(done), {}};
  GtkPrintOperation* operation = gtk_print_operation_new();
  gtk_print_operation_set_n_pages(operation, static_cast<gint>(run->job.pages.size()));
  gtk_print_operation_set_use_full_page(operation, TRUE);
  gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
  gtk_print_operation_set_allow_async(operation, TRUE);
  gtk_print_operation_set_show_progress(operation, FALSE);
  gtk_print_operation_set_job_name(operation, run->job.title.empty() ? "工艺卡片" : run->job.title.c_str());
  GtkPageSetup* first = page_setup_for(run->job.pages.front());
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
