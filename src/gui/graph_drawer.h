// A thread that draws the pages' graphs onto their windows, through a
// connection of its own to the display. A change of a page is then drawn on
// another processor while the toolkit lays out and paints the rest of the
// change, and the display draws both; the graph's own drawing stays warm in
// that processor's caches from one change to the next.
//
// One for the program's display, shared by the graphs that draw through it. Each graph
// has at most one drawing under way and one waiting: a drawing asked for
// while one waits takes its place, with the parts the window lost added up.
// Everything a drawing uses is its own (a copy of the page's figures, the
// look of the text) or the graph's, which only the drawer's thread touches
// from the first drawing asked for until the graph lets go of it.
#pragma once

#include "draw/graph.h"

#include <gdk/gdk.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

class graph_drawer {
public:
    // One drawing of a graph into a context at a size, with the pointer
    // there or none, the look of the text and the parts kept from the
    // drawing before: the figures written.
    using drawing = std::function<std::vector<graph_mark>(cairo_t* cr, double width, double height,
                                                           const graph_pointer* pointer, const graph_look& look,
                                                           graph_cache* cache)>;

    // What a graph's drawings leave, for the graph to read once they are
    // done (see finish).
    struct drawn {
        std::vector<graph_mark> marks; // by the last drawing
        unsigned count = 0;            // drawings so far
    };

    // A drawing asked for: what to draw, where and how.
    struct request {
        drawing draw;
        unsigned long window = 0; // the X window of the graph
        unsigned long visual = 0; // the ID of its visual
        int width = 0, height = 0;
        graph_look look; // its font options are those held below
        // The antialiasing and hinting of the window's text, a copy of the
        // drawing's own; may be null.
        std::shared_ptr<cairo_font_options_t> font_options;
        std::optional<graph_pointer> pointer;
        std::vector<graph_rectangle> lost; // what the window lost since the drawing before
        graph_cache* cache = nullptr;      // the graph's, from now on the drawer's
        drawn* out = nullptr;              // where the drawing leaves its figures
    };

    // The drawer of the display, started at the first call and kept until
    // the program ends; null when the display does not take a second
    // connection.
    static std::shared_ptr<graph_drawer> of(GdkDisplay* display);
    // The drawer that is running, if one is.
    static std::shared_ptr<graph_drawer> running();

    ~graph_drawer();
    graph_drawer(const graph_drawer&) = delete;
    graph_drawer& operator=(const graph_drawer&) = delete;

    // Draws the graph `graph` (any key the graph keeps for itself) as soon
    // as its drawing before is done.
    void ask(const void* graph, request what);
    // Waits until every drawing asked of the graph is done; its cache and
    // its figures are then the caller's to read until it asks again.
    void finish(const void* graph);
    // Waits until the graph's drawings are done, lets go of its window and
    // waits until the display has taken everything drawn on it: the window
    // may go. A drawing asked for later draws all of it again.
    void let_go_of_window(const void* graph);
    // As let_go_of_window, and destroys the cache on the drawer's thread
    // (the texts it holds are laid out by that thread's fonts); the drawer
    // forgets the graph.
    void let_go(const void* graph, std::unique_ptr<graph_cache> cache);
    // Waits until the display has drawn everything asked of it, through the
    // toolkit's connection and the drawer's.
    void sync(GdkDisplay* display);

private:
    graph_drawer() = default;

    // What the drawer keeps of a graph.
    struct slot {
        std::optional<request> next; // waiting
        bool busy = false;           // being drawn
        bool queued = false;         // in the queue
        std::unique_ptr<graph_cache> dispose; // to destroy, and the slot with it
        bool release = false;        // to let go of the window
        cairo_surface_t* surface = nullptr; // of the window last drawn on
        unsigned long window = 0;
        int width = 0, height = 0;
    };

    void run();
    // Does what the slot holds: on the drawer's thread, without the lock.
    void perform(slot& s, std::optional<request>& job, std::unique_ptr<graph_cache>& dispose, bool release);
    void draw(slot& s, request& job);
    void queue(const void* graph, slot& s);
    // Waits, under the lock, until the graph has nothing waiting or under
    // way.
    void wait_done(std::unique_lock<std::mutex>& lock, const void* graph);
    void round_trip();

    xcb_connection_t* connection_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<const void*> queue_;
    std::map<const void*, slot> slots_;
    bool quit_ = false;
};

// Waits until the display has drawn everything asked of it, the graphs'
// drawings included.
void sync_display_and_graphs();
