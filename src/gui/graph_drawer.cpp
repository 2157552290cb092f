#include "gui/graph_drawer.h"

#include <cairo-xcb.h>
#include <xcb/xcb.h>

#include <pthread.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The drawer, made by the first graph that asks for one and kept until the
// program ends. Cairo keeps what it knows of a connection, by its address,
// until the program ends: a second connection made later could get the
// address of the first, and making Cairo forget the first also lets go of
// glyphs that the toolkit's drawing still uses.
std::shared_ptr<graph_drawer> current;

xcb_visualtype_t* visual_of(xcb_connection_t* connection, unsigned long id)
{
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen))
        for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth))
            for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual))
                if (visual.data->visual_id == id)
                    return visual.data;
    return nullptr;
}

} // namespace

std::shared_ptr<graph_drawer> graph_drawer::of(GdkDisplay* display)
{
    if (current)
        return current;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(gdk_display_get_name(display), &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::shared_ptr<graph_drawer> drawer(new graph_drawer);
    drawer->connection_ = connection;
    drawer->thread_ = std::thread(&graph_drawer::run, drawer.get());
    current = drawer;
    return drawer;
}

std::shared_ptr<graph_drawer> graph_drawer::running() { return current; }

graph_drawer::~graph_drawer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    work_.notify_one();
    thread_.join();
    // The surfaces of the windows of graphs that never let go (a program
    // ending with its window open) go here.
    for (auto& kept : slots_)
        if (kept.second.surface)
            cairo_surface_destroy(kept.second.surface);
    xcb_disconnect(connection_);
}

void graph_drawer::queue(const void* graph, slot& s)
{
    if (s.queued)
        return;
    s.queued = true;
    queue_.push_back(graph);
    work_.notify_one();
}

void graph_drawer::ask(const void* graph, request what)
{
    // The texts drawn here take font options of their own: an empty list
    // of font variations, which changes nothing drawn, but has Cairo keep
    // their glyphs apart from those of the toolkit's texts. A glyph that
    // both draw is otherwise sent to the display again and again, through
    // either connection, whenever the other has drawn it.
    if (!what.font_options)
        what.font_options.reset(cairo_font_options_create(), cairo_font_options_destroy);
    cairo_font_options_set_variations(what.font_options.get(), "");
    what.look.font_options = what.font_options.get();
    std::lock_guard<std::mutex> lock(mutex_);
    slot& s = slots_[graph];
    if (s.next)
        what.lost.insert(what.lost.begin(), s.next->lost.begin(), s.next->lost.end());
    s.next = std::move(what);
    queue(graph, s);
}

void graph_drawer::wait_done(std::unique_lock<std::mutex>& lock, const void* graph)
{
    done_.wait(lock, [this, graph] {
        const auto kept = slots_.find(graph);
        return kept == slots_.end() || (!kept->second.busy && !kept->second.queued);
    });
}

void graph_drawer::finish(const void* graph)
{
    std::unique_lock<std::mutex> lock(mutex_);
    wait_done(lock, graph);
}

void graph_drawer::round_trip()
{
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void graph_drawer::let_go_of_window(const void* graph)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto kept = slots_.find(graph);
        if (kept == slots_.end())
            return;
        // A drawing not yet begun would draw on the window that goes.
        kept->second.next.reset();
        kept->second.release = true;
        queue(graph, kept->second);
        wait_done(lock, graph);
    }
    round_trip();
}

void graph_drawer::let_go(const void* graph, std::unique_ptr<graph_cache> cache)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto kept = slots_.find(graph);
        if (kept == slots_.end())
            return; // never drawn here: the cache, used by the caller's thread alone, goes here
        kept->second.next.reset();
        kept->second.dispose = std::move(cache);
        queue(graph, kept->second);
        wait_done(lock, graph);
    }
    round_trip();
}

void graph_drawer::sync(GdkDisplay* display)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] {
            return queue_.empty() &&
                   std::none_of(slots_.begin(), slots_.end(), [](const auto& kept) { return kept.second.busy; });
        });
    }
    // Both round trips at once: the display answers each when it has done
    // everything asked before it on that connection.
    const xcb_get_input_focus_cookie_t drawn = xcb_get_input_focus(connection_);
    xcb_flush(connection_);
    gdk_display_sync(display);
    std::free(xcb_get_input_focus_reply(connection_, drawn, nullptr));
}

void graph_drawer::run()
{
    // As a process lister or a debugger shows it.
    pthread_setname_np(pthread_self(), "graph drawer");
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        const void* graph = queue_.front();
        queue_.pop_front();
        slot& s = slots_.at(graph);
        s.queued = false;
        s.busy = true;
        std::optional<request> job = std::move(s.next);
        s.next.reset();
        std::unique_ptr<graph_cache> dispose = std::move(s.dispose);
        const bool release = s.release;
        s.release = false;
        lock.unlock();
        // Only this thread touches the slot's window and surface, and the
        // graph's cache and figures while the slot is busy.
        perform(s, job, dispose, release);
        lock.lock();
        s.busy = false;
        if (dispose)
            slots_.erase(graph);
        done_.notify_all();
    }
}

void graph_drawer::perform(slot& s, std::optional<request>& job, std::unique_ptr<graph_cache>& dispose,
                           bool release)
{
    if (release || dispose) {
        if (s.surface)
            cairo_surface_destroy(s.surface);
        s.surface = nullptr;
        s.window = 0;
    }
    if (dispose) {
        dispose.reset();
        xcb_flush(connection_);
        return;
    }
    if (job)
        draw(s, *job);
    // The display's answers to requests nobody waits for are errors (a
    // window gone before its drawing reached the display): let go of them.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

void graph_drawer::draw(slot& s, request& job)
{
    graph_cache& cache = *job.cache;
    if (!s.surface || s.window != job.window) {
        if (s.surface)
            cairo_surface_destroy(s.surface);
        s.surface = nullptr;
        xcb_visualtype_t* visual = visual_of(connection_, job.visual);
        if (!visual)
            return;
        s.surface = cairo_xcb_surface_create(connection_, static_cast<xcb_drawable_t>(job.window), visual,
                                             job.width, job.height);
        s.window = job.window;
        s.width = job.width;
        s.height = job.height;
        // What was kept was drawn for another window.
        cache.forget();
    } else if (job.width != s.width || job.height != s.height) {
        cairo_xcb_surface_set_size(s.surface, job.width, job.height);
        s.width = job.width;
        s.height = job.height;
        cache.forget();
    }
    for (const graph_rectangle& lost : job.lost)
        cache.lost(lost);
    cairo_t* cr = cairo_create(s.surface);
    job.out->marks = job.draw(cr, job.width, job.height, job.pointer ? &*job.pointer : nullptr, job.look, &cache);
    ++job.out->count;
    cairo_destroy(cr);
    cairo_surface_flush(s.surface);
    xcb_flush(connection_);
}

void sync_display_and_graphs()
{
    GdkDisplay* display = gdk_display_get_default();
    if (std::shared_ptr<graph_drawer> drawer = graph_drawer::running())
        drawer->sync(display);
    else
        gdk_display_sync(display);
}
