#pragma once
// The UI event-forwarding family: one component per event kind, each
// receiving that one kind and passing the engine's record to a Lua function.
//
//   local h = button:AddComponent(CS.LuaPointerClickHandler)
//   h.OnLuaPointerClick = function(data) data:Use() end
//
// The record goes to Lua by reference: what Lua changes on it (its used flag,
// its fields) the sender sees afterwards. A member without a function still
// takes its kind, so the event stops there rather than reaching a receiver
// further up. A Lua error is not caught here: it ends that one delivery, and
// the event system logs it (a call made from Lua gets it as a Lua error).
// ClearLuaEvent, which the destroy step runs, lets go of the function.

#include <string>

#include "engine/events/receivers.h"
#include "host/lua_event_handler.h"
#include "scripting/lua_function.h"

namespace luabridge {

using PointerEventFunction = scripting::LuaFunction<void(engine::PointerEventData&)>;
using BaseEventFunction = scripting::LuaFunction<void(engine::BaseEventData&)>;
using AxisEventFunction = scripting::LuaFunction<void(engine::AxisEventData&)>;

template <class Receiver>
class LuaEventForwarder : public host::LuaEventHandler, public Receiver {
 public:
  using Data = typename Receiver::Data;
  using Function = scripting::LuaFunction<void(Data&)>;

 protected:
  static void Forward(const Function& function, Data& data) {
    if (!function) return;
    const Function call = function;  // the Lua function may replace or clear the field
    call(data);
  }
};

class LuaPointerEnterHandler : public LuaEventForwarder<engine::PointerEnterReceiver> {
 public:
  PointerEventFunction OnLuaPointerEnter;
  void OnPointerEnter(engine::PointerEventData& data) override { Forward(OnLuaPointerEnter, data); }
  void ClearLuaEvent() override { OnLuaPointerEnter.Reset(); }
  // The event system names the receiver at every delivery; a fixed name is
  // cheaper than reading the type's.
  std::string KindName() const override { return "LuaPointerEnterHandler"; }
};

class LuaPointerExitHandler : public LuaEventForwarder<engine::PointerExitReceiver> {
 public:
  PointerEventFunction OnLuaPointerExit;
  void OnPointerExit(engine::PointerEventData& data) override { Forward(OnLuaPointerExit, data); }
  void ClearLuaEvent() override { OnLuaPointerExit.Reset(); }
  std::string KindName() const override { return "LuaPointerExitHandler"; }
};

class LuaPointerDownHandler : public LuaEventForwarder<engine::PointerDownReceiver> {
 public:
  PointerEventFunction OnLuaPointerDown;
  void OnPointerDown(engine::PointerEventData& data) override { Forward(OnLuaPointerDown, data); }
  void ClearLuaEvent() override { OnLuaPointerDown.Reset(); }
  std::string KindName() const override { return "LuaPointerDownHandler"; }
};

class LuaPointerUpHandler : public LuaEventForwarder<engine::PointerUpReceiver> {
 public:
  PointerEventFunction OnLuaPointerUp;
  void OnPointerUp(engine::PointerEventData& data) override { Forward(OnLuaPointerUp, data); }
  void ClearLuaEvent() override { OnLuaPointerUp.Reset(); }
  std::string KindName() const override { return "LuaPointerUpHandler"; }
};

class LuaPointerClickHandler : public LuaEventForwarder<engine::PointerClickReceiver> {
 public:
  PointerEventFunction OnLuaPointerClick;
  void OnPointerClick(engine::PointerEventData& data) override { Forward(OnLuaPointerClick, data); }
  void ClearLuaEvent() override { OnLuaPointerClick.Reset(); }
  std::string KindName() const override { return "LuaPointerClickHandler"; }
};

class LuaInitializePotentialDragHandler
    : public LuaEventForwarder<engine::InitializePotentialDragReceiver> {
 public:
  PointerEventFunction OnLuaInitializePotentialDrag;
  void OnInitializePotentialDrag(engine::PointerEventData& data) override {
    Forward(OnLuaInitializePotentialDrag, data);
  }
  void ClearLuaEvent() override { OnLuaInitializePotentialDrag.Reset(); }
  std::string KindName() const override { return "LuaInitializePotentialDragHandler"; }
};

class LuaBeginDragHandler : public LuaEventForwarder<engine::BeginDragReceiver> {
 public:
  PointerEventFunction OnLuaBeginDrag;
  void OnBeginDrag(engine::PointerEventData& data) override { Forward(OnLuaBeginDrag, data); }
  void ClearLuaEvent() override { OnLuaBeginDrag.Reset(); }
  std::string KindName() const override { return "LuaBeginDragHandler"; }
};

class LuaDragHandler : public LuaEventForwarder<engine::DragReceiver> {
 public:
  PointerEventFunction OnLuaDrag;
  void OnDrag(engine::PointerEventData& data) override { Forward(OnLuaDrag, data); }
  void ClearLuaEvent() override { OnLuaDrag.Reset(); }
  std::string KindName() const override { return "LuaDragHandler"; }
};

class LuaEndDragHandler : public LuaEventForwarder<engine::EndDragReceiver> {
 public:
  PointerEventFunction OnLuaEndDrag;
  void OnEndDrag(engine::PointerEventData& data) override { Forward(OnLuaEndDrag, data); }
  void ClearLuaEvent() override { OnLuaEndDrag.Reset(); }
  std::string KindName() const override { return "LuaEndDragHandler"; }
};

class LuaDropHandler : public LuaEventForwarder<engine::DropReceiver> {
 public:
  PointerEventFunction OnLuaDrop;
  void OnDrop(engine::PointerEventData& data) override { Forward(OnLuaDrop, data); }
  void ClearLuaEvent() override { OnLuaDrop.Reset(); }
  std::string KindName() const override { return "LuaDropHandler"; }
};

class LuaScrollHandler : public LuaEventForwarder<engine::ScrollReceiver> {
 public:
  PointerEventFunction OnLuaScroll;
  void OnScroll(engine::PointerEventData& data) override { Forward(OnLuaScroll, data); }
  void ClearLuaEvent() override { OnLuaScroll.Reset(); }
  std::string KindName() const override { return "LuaScrollHandler"; }
};

class LuaUpdateSelectedHandler : public LuaEventForwarder<engine::UpdateSelectedReceiver> {
 public:
  BaseEventFunction OnLuaUpdateSelected;
  void OnUpdateSelected(engine::BaseEventData& data) override {
    Forward(OnLuaUpdateSelected, data);
  }
  void ClearLuaEvent() override { OnLuaUpdateSelected.Reset(); }
  std::string KindName() const override { return "LuaUpdateSelectedHandler"; }
};

class LuaSelectHandler : public LuaEventForwarder<engine::SelectReceiver> {
 public:
  BaseEventFunction OnLuaSelect;
  void OnSelect(engine::BaseEventData& data) override { Forward(OnLuaSelect, data); }
  void ClearLuaEvent() override { OnLuaSelect.Reset(); }
  std::string KindName() const override { return "LuaSelectHandler"; }
};

class LuaDeselectHandler : public LuaEventForwarder<engine::DeselectReceiver> {
 public:
  BaseEventFunction OnLuaDeselect;
  void OnDeselect(engine::BaseEventData& data) override { Forward(OnLuaDeselect, data); }
  void ClearLuaEvent() override { OnLuaDeselect.Reset(); }
  std::string KindName() const override { return "LuaDeselectHandler"; }
};

class LuaMoveHandler : public LuaEventForwarder<engine::MoveReceiver> {
 public:
  AxisEventFunction OnLuaMove;
  void OnMove(engine::AxisEventData& data) override { Forward(OnLuaMove, data); }
  void ClearLuaEvent() override { OnLuaMove.Reset(); }
  std::string KindName() const override { return "LuaMoveHandler"; }
};

class LuaSubmitHandler : public LuaEventForwarder<engine::SubmitReceiver> {
 public:
  BaseEventFunction OnLuaSubmit;
  void OnSubmit(engine::BaseEventData& data) override { Forward(OnLuaSubmit, data); }
  void ClearLuaEvent() override { OnLuaSubmit.Reset(); }
  std::string KindName() const override { return "LuaSubmitHandler"; }
};

class LuaCancelHandler : public LuaEventForwarder<engine::CancelReceiver> {
 public:
  BaseEventFunction OnLuaCancel;
  void OnCancel(engine::BaseEventData& data) override { Forward(OnLuaCancel, data); }
  void ClearLuaEvent() override { OnLuaCancel.Reset(); }
  std::string KindName() const override { return "LuaCancelHandler"; }
};

}  // namespace luabridge
