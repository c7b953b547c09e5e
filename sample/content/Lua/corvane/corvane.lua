-- The engine layer's side of the scripts: the tables under which the host calls Lua.
CE = CE or {}
CE.Director = CE.Director or {}
CE.TimerHandler = CE.TimerHandler or {}
CE.MsgHandler = CE.MsgHandler or {}
CE.ResourceHandler = CE.ResourceHandler or {}
CE.DeviceHandler = CE.DeviceHandler or {}
CE.SceneHandler = CE.SceneHandler or {}
CE.ObjectHandler = CE.ObjectHandler or {}
CE.UploadHandler = CE.UploadHandler or {}
CE.DownloadHandler = CE.DownloadHandler or {}
CE.FUNCTION = CE.FUNCTION or {}
CE.FUNCTION.SDK_MANAGER = CE.FUNCTION.SDK_MANAGER or {}
