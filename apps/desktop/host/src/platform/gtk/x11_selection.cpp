/*
 * Connects to the X server with a 1 by 1 window of its own and has the clipboard's owner write
 * each requested format into one property of that window. `read_clipboard_selection` converts to
 * TARGETS first, hands the names to `choose`, then calls `read_target` for each request while
 * there is time. `convert` asks and waits for the answer, and `read_property` fetches the value.
 * The steps share one window, one property and one deadline, so conversions must run one after
 * another.
 */
#include "platform/gtk/x11_selection.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace tarnvale::gtk {

namespace {

using Clock = std::chrono::steady_clock;

// xcb allocates replies and events with malloc, so they are released with free. A null pointer is
// never passed to the deleter, so failed replies can be wrapped too.
template <typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Owned<T> owned(T* pointer) {
  return Owned<T>(pointer, &std::free);
}

class SelectionConnection {
 public:
  SelectionConnection(const std::string& display_name, Clock::time_point deadline) : deadline_(deadline) {
    // A null name makes xcb use the DISPLAY variable. The connection returned is never null, even
    // on failure, so errors are asked for separately and the destructor disconnects in either
    // case.
    connection_ = xcb_connect(display_name.empty() ? nullptr : display_name.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) return;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (screen == nullptr) return;
    window_ = xcb_generate_id(connection_);
    // Property changes must be selected before the first conversion; without them `wait_for_chunk`
    // would see no INCR chunk and wait until the deadline. SelectionNotify needs no mask, as it
    // goes straight to the requesting window.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    usable_ = true;
  }
  ~SelectionConnection() {
    if (window_ != 0 && usable_) xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
  }
  SelectionConnection(const SelectionConnection&) = delete;
  SelectionConnection& operator=(const SelectionConnection&) = delete;

  bool usable() const { return usable_ && !xcb_connection_has_error(connection_); }
  xcb_connection_t* get() const { return connection_; }
  xcb_window_t window() const { return window_; }

  xcb_atom_t atom(const std::string& name) const {
    auto reply = owned(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  std::string atom_name(xcb_atom_t atom) const {
    auto reply = owned(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply) return {};
    return std::string(xcb_get_atom_name_name(reply.get()), static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
  }

  // The next event, or null once the deadline has passed or the connection broke.
  Owned<xcb_generic_event_t> next_event() const {
    for (;;) {
      // Events already received are taken before waiting, because poll watches only the socket and
      // would miss those xcb has buffered.
      if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) return owned(event);
      if (xcb_connection_has_error(connection_)) return owned<xcb_generic_event_t>(nullptr);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (left <= 0) return owned<xcb_generic_event_t>(nullptr);
      pollfd waiting{xcb_get_file_descriptor(connection_), POLLIN, 0};
      ::poll(&waiting, 1, static_cast<int>(left));
    }
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  bool usable_ = false;
  Clock::time_point deadline_;
};

struct SelectionAtoms {
  xcb_atom_t clipboard, targets, incr, property;
};

// A broken connection ends as `timed_out` too, because `next_event` returns null for both.
enum class SelectionWait { arrived, refused, timed_out };

// Asks the owner to convert the selection to `target` into our property and waits for its answer.
SelectionWait convert(const SelectionConnection& x, const SelectionAtoms& atoms, xcb_atom_t target) {
  xcb_convert_selection(x.get(), x.window(), atoms.clipboard, target, atoms.property, XCB_CURRENT_TIME);
  // No reply is awaited for this request, so without the flush it could stay in xcb's buffer while
  // `next_event` waits.
  xcb_flush(x.get());
  while (auto event = x.next_event()) {
    // The top bit marks events sent by another client, as the owner's answer is, so it is masked
    // off. Other events are dropped, including the change notice for an INCR marker written before
    // the answer; `wait_for_chunk` would otherwise take it for the first chunk.
    if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
    auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event.get());
    if (notify->selection != atoms.clipboard || notify->target != target) continue;
    // No property means the owner cannot supply the target; the server answers the same way when
    // nobody owns the clipboard.
    return notify->property == XCB_ATOM_NONE ? SelectionWait::refused : SelectionWait::arrived;
  }
  return SelectionWait::timed_out;
}

struct SelectionProperty {
  xcb_atom_t type = XCB_ATOM_NONE;
  uint8_t format = 0;
  Bytes bytes;
  std::size_t left = 0;  // bytes not read yet
};

// Reads at most `most` bytes of our property (all of it with `remove`, which then deletes it).
std::optional<SelectionProperty> read_property(const SelectionConnection& x, const SelectionAtoms& atoms, std::size_t most, bool remove) {
  // The protocol counts in 4-byte units, rounded up here: 10 bytes become 13 / 4 = 3 units. With
  // `most` 0 no bytes are fetched, but the type and the full size still come back. The server
  // deletes only when a read reaches the end of the value, so a removing call must ask for enough.
  const uint32_t words = static_cast<uint32_t>(std::min<std::size_t>((most + 3) / 4, UINT32_MAX));
  auto reply = owned(xcb_get_property_reply(
      x.get(), xcb_get_property(x.get(), remove ? 1 : 0, x.window(), atoms.property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
      nullptr));
  if (!reply) return std::nullopt;
  SelectionProperty value;
  value.type = reply->type;
  value.format = reply->format;
  value.left = reply->bytes_after;
  const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  if (length > 0) value.bytes.assign(data, data + length);
  return value;
}

// Waits until the owner has put the next chunk of an INCR transfer into our property.
bool wait_for_chunk(const SelectionConnection& x, const SelectionAtoms& atoms) {
  while (auto event = x.next_event()) {
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
    auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
    // Our own deletions raise this event too, with the other state, and must not count as a chunk.
    if (change->atom == atoms.property && change->state == XCB_PROPERTY_NEW_VALUE) return true;
  }
  return false;
}

// The part stays `absent` unless a later step marks it, so a refused target, a lost reply and data
// that is not in 8-bit units end alike. `in_time` is only ever changed to false, which stops the
// caller's loop.
SelectionPart read_target(const SelectionConnection& x, const SelectionAtoms& atoms, const TargetRequest& request, bool& in_time) {
  SelectionPart part;
  const xcb_atom_t target = x.atom(request.target);
  const SelectionWait waited = convert(x, atoms, target);
  if (waited == SelectionWait::timed_out) in_time = false;
  if (waited != SelectionWait::arrived) return part;
  // The size first: a value larger than the cap is not fetched at all.
  auto head = read_property(x, atoms, 0, false);
  if (!head) return part;
  if (head->type != atoms.incr) {
    if (head->left > request.cap) {
      xcb_delete_property(x.get(), x.window(), atoms.property);
      part.state = SelectionPart::State::too_large;
      return part;
    }
    auto whole = read_property(x, atoms, head->left, true);
    if (!whole || whole->format != 8) return part;
    part.state = SelectionPart::State::read;
    part.bytes = std::move(whole->bytes);
    return part;
  }
  // INCR: the owner's announced size is a lower bound; the chunks follow, each one when we delete the
  // last. Once they pass the cap, the rest is not asked for.
  auto announced = read_property(x, atoms, 4, true);
  if (announced && announced->bytes.size() == 4) {
    std::uint32_t lower_bound = 0;
    std::memcpy(&lower_bound, announced->bytes.data(), 4);
    if (lower_bound > request.cap) {
      part.state = SelectionPart::State::too_large;
      return part;
    }
  }
  xcb_flush(x.get());
  Bytes bytes;
  for (;;) {
    if (!wait_for_chunk(x, atoms)) {
      in_time = false;
      return part;
    }
    auto size = read_property(x, atoms, 0, false);
    if (!size) return part;
    // Counted before fetching: with a cap of 10 and 8 bytes held, a chunk of 3 makes 11 and ends
    // the read, while a chunk of 2 still fits.
    if (bytes.size() + size->left > request.cap) {
      part.state = SelectionPart::State::too_large;
      return part;
    }
    auto chunk = read_property(x, atoms, size->left, true);
    xcb_flush(x.get());
    if (!chunk) return part;
    if (chunk->bytes.empty()) break;  // the empty chunk ends the transfer
    if (chunk->format != 8) return part;
    bytes.insert(bytes.end(), chunk->bytes.begin(), chunk->bytes.end());
  }
  part.state = SelectionPart::State::read;
  part.bytes = std::move(bytes);
  return part;
}

std::vector<std::string> read_targets(const SelectionConnection& x, const SelectionAtoms& atoms, bool& in_time) {
  std::vector<std::string> names;
  const SelectionWait waited = convert(x, atoms, atoms.targets);
  if (waited == SelectionWait::timed_out) in_time = false;
  if (waited != SelectionWait::arrived) return names;
  // A list of atoms: far below the cap of any representation.
  auto list = read_property(x, atoms, 1 << 20, true);
  if (!list || list->format != 32) return names;
  // xcb delivers 32-bit items as 4 bytes each, so 12 bytes are three atoms.
  const std::size_t count = list->bytes.size() / 4;
  for (std::size_t i = 0; i < count; ++i) {
    xcb_atom_t atom = 0;
    std::memcpy(&atom, list->bytes.data() + 4 * i, 4);
    if (atom != XCB_ATOM_NONE) names.push_back(x.atom_name(atom));
  }
  return names;
}

}  // namespace

SelectionRead read_clipboard_selection(const std::string& display_name, const ChooseTargets& choose,
                                       std::chrono::milliseconds limit) {
  SelectionRead result;
  SelectionConnection x(display_name, Clock::now() + limit);
  if (!x.usable()) return result;
  const SelectionAtoms atoms{x.atom("CLIPBOARD"), x.atom("TARGETS"), x.atom("INCR"), x.atom("TARNVALE_CLIPBOARD_READ")};
  bool in_time = true;
  const std::vector<std::string> targets = read_targets(x, atoms, in_time);
  for (const TargetRequest& request : choose(targets)) {
    // The part that ran out of time is still added, but those after it are not, so `parts` can be
    // shorter than the request list when `answered` is false.
    if (!in_time) break;
    result.parts.push_back(read_target(x, atoms, request, in_time));
  }
  // A refusal counts as an answer: without a clipboard owner `choose` gets an empty list and this
  // stays true.
  result.answered = in_time;
  return result;
}

}  // namespace tarnvale::gtk
