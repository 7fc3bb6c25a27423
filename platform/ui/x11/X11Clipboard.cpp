// The CLIPBOARD selection: text as UTF8_STRING (and the older text targets), binary data under a
// target named after its format ("DicewalkPreset"). What we copy stays ours and is served from the
// pump until another program takes the clipboard; when our last window closes, a clipboard
// manager, if the desktop runs one, is asked to keep it. Data larger than one request may carry
// goes piece by piece both ways (the selection's incremental transfer).

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <stdexcept>

#include "platform/os/Utf8.h"
#include "platform/ui/x11/X11Internal.h"

namespace {
// A read runs inside a host's call on its user-interface thread, so it is bounded twice: an
// owner that goes quiet for a second (stuck, or gone half way) ends it, and no read lasts more
// than fifteen seconds whatever the owner does. A local program hands over 20 MB in well under a
// second, piece by piece in 4 KB or in a few large pieces; a busy machine or a slow owner can take
// several seconds for the same, and a paste the user asked for is worth the wait while the owner
// keeps handing pieces over.
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kReadTimeoutMs = 15000;
constexpr size_t kMaxReadBytes = size_t(64) << 20;
// A reader that stops taking the pieces of what we serve is given up after this long.
constexpr uint64_t kTransferPatienceMs = 5000;

uint64_t Ms() {
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

std::string_view TextOf(const std::vector<uint8_t>& Bytes) {
  return std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
}
}  // namespace

Window TX11Backend::ClipboardWindow() {
  if (FClipWindow || !FDisplay) return FClipWindow;
  FClipWindow = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(FDisplay, FClipWindow, PropertyChangeMask);
  return FClipWindow;
}

void TX11Backend::Own(std::map<Atom, std::vector<uint8_t>> Data) {
  Display* d = Open();
  if (!d) throw std::runtime_error("There is no display for the clipboard");
  {
    TX11ErrorTrap trap(d);
    const Window w = ClipboardWindow();
    const Atom clipboard = AtomOf("CLIPBOARD");
    std::map<Atom, std::vector<uint8_t>> old = std::move(FClipData);
    FClipData = std::move(Data);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    if (!w || XGetSelectionOwner(d, clipboard) != w) {
      FClipData = std::move(old);
      throw std::runtime_error("The clipboard cannot be taken");
    }
  }
}

long TX11Backend::MaxPropertyBytes() {
  const long units = XExtendedMaxRequestSize(FDisplay) ? XExtendedMaxRequestSize(FDisplay) : XMaxRequestSize(FDisplay);
  // Room for the request's own header.
  return units * 4 - 256;
}

void TX11Backend::ServeSelectionRequest(const XSelectionRequestEvent& R) {
  Display* d = FDisplay;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = d;
  reply.requestor = R.requestor;
  reply.selection = R.selection;
  reply.target = R.target;
  reply.time = R.time;
  reply.property = 0;
  // Clients of old conventions name no property: the target is the property then.
  const Atom property = R.property ? R.property : R.target;
  const Atom utf8 = AtomOf("UTF8_STRING");
  const Atom textTargets[] = {AtomOf("TEXT"), AtomOf("text/plain;charset=utf-8"), XA_STRING};
  if (R.selection == AtomOf("CLIPBOARD") && R.owner == FClipWindow && OwnsClipboard()) {
    const bool hasText = FClipData.count(utf8) > 0;
    if (R.target == AtomOf("TARGETS")) {
      std::vector<Atom> targets{AtomOf("TARGETS")};
      for (const auto& item : FClipData) targets.push_back(item.first);
      if (hasText) targets.insert(targets.end(), std::begin(textTargets), std::end(textTargets));
      XChangeProperty(d, R.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets.data()), int(targets.size()));
      reply.property = property;
    } else {
      Atom source = R.target;
      for (Atom t : textTargets)
        if (R.target == t && hasText) source = utf8;
      const auto it = FClipData.find(source);
      if (it != FClipData.end()) {
        const Atom type = R.target == AtomOf("TEXT") ? utf8 : R.target;
        std::vector<uint8_t> bytes;
        if (R.target == XA_STRING) {
          const std::string latin1 = Latin1FromUtf8(TextOf(it->second));
          bytes.assign(latin1.begin(), latin1.end());
        }
        const std::vector<uint8_t>& data = R.target == XA_STRING ? bytes : it->second;
        if (long(data.size()) <= MaxPropertyBytes()) {
          XChangeProperty(d, R.requestor, property, type, 8, PropModeReplace, data.data(), int(data.size()));
        } else {
          // Too large for one request: the reader learns the size, then takes the data piece by
          // piece, each written when it has deleted the last. We watch its window for those
          // deletions before it can make the first.
          XSelectInput(d, R.requestor, PropertyChangeMask | StructureNotifyMask);
          const long size = long(data.size());
          XChangeProperty(d, R.requestor, property, AtomOf("INCR"), 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
          // A reader asking again into the same property starts over.
          std::erase_if(FTransfers, [&](const TOutgoingTransfer& t) {
            return t.Requestor == R.requestor && t.Property == property;
          });
          TOutgoingTransfer t;
          t.Requestor = R.requestor;
          t.Property = property;
          t.Type = type;
          t.Data = R.target == XA_STRING ? std::move(bytes) : it->second;
          t.LastMs = Ms();
          FTransfers.push_back(std::move(t));
        }
        reply.property = property;
      }
    }
  }
  XSendEvent(d, R.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
}

bool TX11Backend::IsTransferEvent(const XEvent& E) const {
  if (E.type != PropertyNotify && E.type != DestroyNotify) return false;
  return std::any_of(FTransfers.begin(), FTransfers.end(),
                     [&](const TOutgoingTransfer& t) { return t.Requestor == E.xany.window; });
}

void TX11Backend::HandleTransferEvent(const XEvent& E) {
  Display* d = FDisplay;
  const Window requestor = E.xany.window;
  if (E.type == DestroyNotify) {
    std::erase_if(FTransfers, [&](const TOutgoingTransfer& t) { return t.Requestor == requestor; });
    return;
  }
  if (E.xproperty.state != PropertyDelete) return;
  const auto it = std::find_if(FTransfers.begin(), FTransfers.end(), [&](const TOutgoingTransfer& t) {
    return t.Requestor == requestor && t.Property == E.xproperty.atom;
  });
  if (it == FTransfers.end()) return;
  // The reader took the last piece: the next, or an empty one that ends the transfer.
  const size_t piece = std::min(it->Data.size() - it->Offset, size_t(MaxPropertyBytes()));
  XChangeProperty(d, requestor, it->Property, it->Type, 8, PropModeReplace, it->Data.data() + it->Offset, int(piece));
  it->Offset += piece;
  it->LastMs = Ms();
  if (piece > 0) return;
  FTransfers.erase(it);
  if (std::none_of(FTransfers.begin(), FTransfers.end(), [&](const TOutgoingTransfer& t) { return t.Requestor == requestor; }))
    XSelectInput(d, requestor, NoEventMask);
}

// Serves what others asked of our clipboard meanwhile: new requests and the next pieces of
// transfers under way (when no editor pumps, the next clipboard call does).
void TX11Backend::ServePendingRequests() {
  if (!FDisplay) return;
  XEvent e;
  while (XCheckTypedEvent(FDisplay, SelectionRequest, &e)) ServeSelectionRequest(e.xselectionrequest);
  if (FTransfers.empty()) return;
  auto isTransfer = [](Display*, XEvent* E, XPointer Self) -> Bool {
    return reinterpret_cast<TX11Backend*>(Self)->IsTransferEvent(*E) ? True : False;
  };
  while (XCheckIfEvent(FDisplay, &e, isTransfer, reinterpret_cast<XPointer>(this))) HandleTransferEvent(e);
  const uint64_t now = Ms();
  std::erase_if(FTransfers, [&](const TOutgoingTransfer& t) { return now - t.LastMs > kTransferPatienceMs; });
}

TX11Backend::TWaitResult TX11Backend::WaitForEvent(Window W, int Type, XEvent& E, uint64_t Deadline, Window Owner) {
  XFlush(FDisplay);
  for (;;) {
    // Requests for what we own must not wait for us while we wait for someone else. Served
    // first: what they read off the connection is then looked through before the wait.
    ServePendingRequests();
    if (XCheckTypedWindowEvent(FDisplay, W, Type, &E)) return wrEvent;
    const uint64_t now = Ms();
    if (now >= Deadline) return wrTimedOut;
    pollfd p{ConnectionNumber(FDisplay), POLLIN, 0};
    if (poll(&p, 1, int(std::min<uint64_t>(Deadline - now, 50))) == 0 && Owner &&
        XGetSelectionOwner(FDisplay, AtomOf("CLIPBOARD")) != Owner)
      return wrOwnerGone;
  }
}

TX11Backend::TReadResult TX11Backend::ReadSelection(Atom Target, std::vector<uint8_t>& Data, Atom& Type) {
  Data.clear();
  Display* d = Open();
  if (!d || !Target) return rrFailed;
  TX11ErrorTrap trap(d);
  const Window w = ClipboardWindow();
  const Window owner = XGetSelectionOwner(d, AtomOf("CLIPBOARD"));
  if (!w || !owner) return rrRefused;
  // An owner still writing the pieces of a read we gave up must not write into this one.
  const std::string name = "BRISKLOW_SELECTION" + std::to_string(FReadProperty);
  const Atom property = AtomOf(name.c_str());
  auto failed = [&] {
    FReadProperty = (FReadProperty + 1) % 4;
    Data.clear();
    return rrFailed;
  };
  XDeleteProperty(d, w, property);
  XConvertSelection(d, AtomOf("CLIPBOARD"), Target, property, w, CurrentTime);
  const uint64_t end = Ms() + kReadTimeoutMs;
  auto deadline = [&] { return std::min(end, Ms() + kAnswerTimeoutMs); };
  XEvent e;
  // A late answer to an earlier request that timed out is not this one's.
  const uint64_t answerBy = deadline();
  do {
    if (WaitForEvent(w, SelectionNotify, e, answerBy, owner) != wrEvent) return failed();
  } while (e.xselection.target != Target);
  if (e.xselection.property == 0) return rrRefused;
  // One property's worth, deleted once read; false when it is not there (a notice of a change
  // already read) or more is left than we take.
  bool absent = false;
  auto take = [&](Atom& type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, long(kMaxReadBytes / 4), True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
      return long(-1);
    absent = type == 0;
    const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    const size_t bytes = size_t(count) * unit;
    const bool fits = Data.size() + bytes <= kMaxReadBytes && after == 0;
    if (data && fits) Data.insert(Data.end(), data, data + bytes);
    if (data) XFree(data);
    return fits ? long(bytes) : long(-1);
  };
  if (take(Type) < 0 || absent) return failed();
  if (Type != AtomOf("INCR")) return rrDone;
  // Incremental transfer: deleting the size we just read asks for the first piece; each piece
  // comes as a new value of the property, and an empty one ends it. A notice may name a piece
  // read already (the one of the size, queued before we deleted it): it reads as absent.
  const size_t announced = Data.size() >= sizeof(long) ? size_t(*reinterpret_cast<const long*>(Data.data())) : 0;
  Data.clear();
  Data.reserve(std::min(announced, kMaxReadBytes));
  for (;;) {
    if (WaitForEvent(w, PropertyNotify, e, deadline(), owner) != wrEvent) return failed();
    if (e.xproperty.atom != property || e.xproperty.state != PropertyNewValue) continue;
    const size_t before = Data.size();
    if (take(Type) < 0) return failed();
    if (absent) continue;
    if (Data.size() == before) return rrDone;
  }
}

void TX11Backend::HandOverClipboard() {
  Display* d = FDisplay;
  if (!d) return;
  TX11ErrorTrap trap(d);
  const Atom manager = AtomOf("CLIPBOARD_MANAGER");
  if (!XGetSelectionOwner(d, manager)) return;
  const Window w = ClipboardWindow();
  XConvertSelection(d, manager, AtomOf("SAVE_TARGETS"), 0, w, CurrentTime);
  XFlush(d);
  // The manager asks for our targets and their data, then answers.
  const uint64_t deadline = Ms() + kAnswerTimeoutMs;
  XEvent e;
  while (Ms() < deadline && OwnsClipboard()) {
    if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) break;
    if (XCheckTypedWindowEvent(d, w, SelectionClear, &e)) {
      FClipData.clear();
      break;
    }
    ServePendingRequests();
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 20);
  }
}

std::string TX11Backend::ClipboardText() {
  std::string text;
  const Atom utf8 = Open() ? AtomOf("UTF8_STRING") : 0;
  if (!utf8) return text;
  {
    TX11ErrorTrap trap(FDisplay);
    ServePendingRequests();
    if (OwnsClipboard()) {
      const auto it = FClipData.find(utf8);
      if (it != FClipData.end()) text.assign(it->second.begin(), it->second.end());
    } else {
      // Older owners offer Latin-1 text alone; an owner that failed half way is not asked again.
      std::vector<uint8_t> data;
      Atom type = 0;
      const TReadResult utf8Read = ReadSelection(utf8, data, type);
      if (utf8Read == rrDone && type == utf8) text.assign(data.begin(), data.end());
      else if (utf8Read != rrFailed && ReadSelection(XA_STRING, data, type) == rrDone && type == XA_STRING)
        text = Utf8FromLatin1(TextOf(data));
    }
  }
  return text;
}

void TX11Backend::SetClipboardText(const std::string& Text) {
  if (!Open()) throw std::runtime_error("There is no display for the clipboard");
  Own({{AtomOf("UTF8_STRING"), std::vector<uint8_t>(Text.begin(), Text.end())}});
}

std::vector<Atom> TX11Backend::ClipboardTargets() {
  std::vector<Atom> targets;
  if (!Open()) return targets;
  TX11ErrorTrap trap(FDisplay);
  ServePendingRequests();
  if (OwnsClipboard()) {
    for (const auto& item : FClipData) targets.push_back(item.first);
    return targets;
  }
  std::vector<uint8_t> data;
  Atom type = 0;
  // Owners answer with the type ATOM, some with TARGETS.
  if (ReadSelection(AtomOf("TARGETS"), data, type) == rrDone && (type == XA_ATOM || type == AtomOf("TARGETS"))) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data.data());
    targets.assign(atoms, atoms + data.size() / sizeof(Atom));
  }
  return targets;
}

bool TX11Backend::ClipboardHasFormat(const std::string& Format) {
  if (Format.empty() || !Open()) return false;
  const std::vector<Atom> targets = ClipboardTargets();
  return std::find(targets.begin(), targets.end(), AtomOf(Format.c_str())) != targets.end();
}

bool TX11Backend::ClipboardHasText() {
  if (!Open()) return false;
  const std::vector<Atom> targets = ClipboardTargets();
  return std::any_of(targets.begin(), targets.end(), [this](Atom t) { return t == AtomOf("UTF8_STRING") || t == XA_STRING; });
}

std::vector<uint8_t> TX11Backend::ClipboardData(const std::string& Format) {
  std::vector<uint8_t> data;
  if (Format.empty() || !Open()) return data;
  {
    TX11ErrorTrap trap(FDisplay);
    ServePendingRequests();
    const Atom target = AtomOf(Format.c_str());
    if (OwnsClipboard()) {
      const auto it = FClipData.find(target);
      if (it != FClipData.end()) data = it->second;
    } else {
      Atom type = 0;
      if (ReadSelection(target, data, type) != rrDone || type != target) data.clear();
    }
  }
  return data;
}

void TX11Backend::SetClipboardData(const std::string& Format, const std::vector<uint8_t>& Data) {
  if (Format.empty()) throw std::runtime_error("A clipboard format needs a name");
  if (!Open()) throw std::runtime_error("There is no display for the clipboard");
  Own({{AtomOf(Format.c_str()), Data}});
}
