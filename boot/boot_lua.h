#pragma once
// Lua exposure of the boot flow. Call once at start-up, before the Lua
// environment is created:
//   CS.LoadingProgress   SetKeyPoint(name), GenerateLog()
//   CS.InitView          Instance; SetKeyPoint, SetLoadingSliderActive,
//                        SetLoadingProgessValue, SetRetryCallback(function),
//                        ActivateShutdownWindow() (runs on the boot screen itself),
//                        EnterPreload
//   CS.CodeUpdater       Instance; finishedRequest, totalRequest (read),
//                        codeUpdatePolicyUsed, codeDownloading (read and write),
//                        ActiveDownload, AddRequest(url, fileName[, function]),
//                        NeedDownload(fileName)
// InitView and CodeUpdater are component kinds, with the members of every
// behaviour (sceneObject, enabled, IsNull, ...): obj:GetComponent(CS.InitView).

namespace boot {

void RegisterLuaTypes();

}  // namespace boot
