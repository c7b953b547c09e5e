-- The sample game: says what it reaches, step by step, then ends the run itself.
--
-- On the first start it checks the version server, downloads the levels that the package left out while printing
-- its progress, and restarts; the restarted scripts find the updated script, connect to the game server, exchange
-- messages and end the run.
--
-- Each step of that road ends in one line "sample: STEP: ..." (the hot update, the restart, the game server, the
-- payment and the world here; the extraction, the consent, the cloud login and the save come from sample/native),
-- so that the road can be followed between the other lines.
local facade = CorvaneEngine.Facade.SharedInstance()
-- Required now, while the script bundles are open.
local shop = require("game.shop")
local Updater = CorvaneEngine.Updater
-- Required now: the script bundles are let go once the start-up has run.
local music = require("game.music")
local ticks = 0
local LEVELS = 2
local results = 0
local walk = require("game.walk")
local arena = require("game.arena")

local function say(text)
    print("sample: " .. text)
end

-- The line that ends a step of the road.
local function tell(step, text)
    print("sample: " .. step .. ": " .. text)
end

-- Set before the restart into the update; the global settings outlive the scripts' restart, not the process.
local RESTARTED = "SampleRestartedIntoUpdate"
local GIFT = "com.zorvik.morthaven.onceGift06"

local function tellWorld()
    local facts = {}
    facts[#facts + 1] = arena.Loaded() and "the scene Arena came from its bundle beside the main scene" or
                            "the scene Arena is not in"
    local at = walk.Arrived()
    facts[#facts + 1] = at and ("the unit walked round the rock to " .. at) or "the unit has not arrived"
    local goods = shop.Shown()
    facts[#facts + 1] = goods and ("the shop opened with " .. goods .. " goods") or "the shop did not open"
    facts[#facts + 1] = "the music " .. music.State()
    tell("world", table.concat(facts, ", "))
end

-- The save system loads the game once the cloud login has answered, which in a stepped run can come after the rest
-- of the road is over; the run waits for that answer, so that the save made on quitting is the game's.
local SAVE_LOADED = "SampleSaveLoaded"
local waitCheck, waitedSince

local function finish()
    if ticks >= 3 and results >= 2 then
        local loaded = CorvaneEngine.Environment.GetGlobalEnv(SAVE_LOADED)
        if loaded == nil and os.time() - (waitedSince or os.time()) < 30 then
            waitedSince = waitedSince or os.time()
            if waitCheck == nil then
                say("waiting for the cloud login, after which the save system loads the game")
            end
            -- Whole seconds: a timer of no interval that is scheduled from a timer's call fires again in the same
            -- walk, so this wait would keep the frame from ever ending and the login's answer from arriving.
            if not waitCheck then
                waitCheck = facade.TimerManager:Schedule(1, 1)
            end
            return
        elseif loaded == nil then
            say("the save system has not loaded the game after 30 s; quitting without it")
        elseif loaded == "0" then
            say("the cloud login failed, so the save system has not loaded the game and nothing is saved")
        end
        tellWorld()
        say("done; asking the application to quit")
        Runtime.Application.Quit()
    end
end

local function nameOf(enumeration, value)
    for name, number in pairs(enumeration) do
        if number == value then
            return name
        end
    end
    return tostring(value)
end

local function play()
    music.Start()
    facade.ResourceManager:LoadTextAssetAsync("greeting", "greetings", {"hello"}, nil, false)
    local sdk = CorvaneEngine.SdkManager.Instance
    if sdk:IsOnceLanch() then
        say("first launch: the intro video plays")
    else
        say("the intro was seen on an earlier run")
    end
    sdk:PlayStartVideo()
    walk.Start(say)
    arena.Start(say)
    shop.Show(say)
    first = facade.TimerManager:Schedule(1, 3)
end

-- ---- The game server ------------------------------------------------------------------------------------------

local connection = nil
local server = nil
local replies = 0
local answers = {}
local sent = {"hello from the sample", "a second message"}

local function connect()
    local url = CorvaneEngine.Environment.GetGlobalEnv("GameServerUrl")
    local network = facade.NetworkManager
    local looked, hasConnect = pcall(function()
        return network.Connect ~= nil
    end)
    if not (looked and hasConnect) then
        say("skipping the game server: the network manager has no Connect in this build")
        return play()
    end
    if url == nil or url == "" then
        say("skipping the game server: envconf names no GameServerUrl")
        return play()
    end
    say("connecting to the game server at " .. url)
    server = url
    connection = network:Connect(url, 0)
end

function CE.MsgHandler.OnSocket(eventId, fd, data)
    if fd ~= connection then
        return
    end
    if eventId == "1" then
        say("connected to the game server")
        for _, message in ipairs(sent) do
            facade.NetworkManager:WriteMessages(message)
        end
    elseif eventId == "3" then
        say("could not connect to the game server")
        play()
    elseif eventId == "4" then
        replies = replies + 1
        answers[replies] = tostring(data)
        say("the game server answers: " .. tostring(data))
        if replies == #sent then
            tell("game server", "sent " .. #sent .. " messages over the WebSocket " .. server .. "; it answered \"" ..
                table.concat(answers, "\" and \"") .. "\"")
            facade.NetworkManager:Disconnect()
            play()
        end
    elseif eventId == "2" then
        say("disconnected from the game server")
    end
end

-- ---- The hot update --------------------------------------------------------------------------------------------

-- What the check found to fetch: files and bytes.
local fetching = {files = "0", bytes = "0"}

local function onDownload(type, size, total)
    local event = Updater.DOWNLOAD_EVENT
    if type == event.START then
        say("downloading " .. total .. " bytes")
    elseif type == event.PROGRESS then
        say("downloaded " .. size .. " of " .. total .. " bytes (" .. Updater.Instance():DownloadToString() .. ")")
    elseif type == event.ERROR then
        say("the download failed; playing what the package holds")
        play()
    elseif type == event.END then
        Updater.Instance():RemoveDownloadResourceHandler(onDownload)
        if CorvaneEngine.Version.APPLICATION_MINOR < LEVELS then
            -- Restarting would only come back here.
            say("the levels could not be recorded; playing what the package holds")
            return play()
        end
        say("levels up to " .. CorvaneEngine.Version.APPLICATION_MINOR .. " are in; restarting into them")
        tell("hot update", "the version server publishes resource version " .. Updater.Instance().local_res_version ..
            "; " .. fetching.files .. " files, " .. fetching.bytes .. " bytes, came from the resource server, " ..
            "each checked against its MD5, and levels up to " .. CorvaneEngine.Version.APPLICATION_MINOR ..
            " are recorded")
        CorvaneEngine.Environment.SetGlobalEnv(RESTARTED, "1")
        facade:Restartup()
    end
end

local function onChecked(type, text)
    local updater = Updater.Instance()
    say("the version check answers " .. nameOf(Updater.UPDATE_TYPE, type) .. ": " .. text)
    if type ~= Updater.UPDATE_TYPE.CHECK_END then
        return play()
    end
    local files, bytes = string.match(updater:GetNeedDownloadInfo(LEVELS), "(%d+)|(%d+)")
    if files == "0" and CorvaneEngine.Version.APPLICATION_MINOR < LEVELS then
        -- A run cut short after its last file but before it recorded the levels: a run with nothing to fetch
        -- records them.
        say("levels up to " .. LEVELS .. " are stored but not recorded; recording them")
        updater:AddDownloadResourceHandler(onDownload)
        return updater:Start(LEVELS)
    end
    if files == "0" then
        say("nothing to download; the update script is missing, so playing what the package holds")
        return play()
    end
    say("levels up to " .. LEVELS .. " need " .. files .. " files, " .. bytes .. " bytes")
    fetching = {files = files, bytes = bytes}
    updater:AddDownloadResourceHandler(onDownload)
    updater:Start(LEVELS)
end

local function hotUpdate()
    if CorvaneEngine.Environment.RESOURCE_AUTHENTICATION_URL == "" then
        say("no version server is configured, so there is no hot update")
        return play()
    end
    local updater = Updater.Instance()
    updater:Init()
    say("checking the version server for resource version " .. updater.local_res_version)
    facade.ThreadManager:DoWork(updater:IECheckResVersionCode(onChecked))
end

-- ---- The road ---------------------------------------------------------------------------------------------------

function CE.Director.OnStartup()
    say("the scripts run, read from the scrambled bundles")
    say("the data folder is " .. CorvaneEngine.Resource.DATA_PATH)
    say("envconf says FrameRate=" .. tostring(CorvaneEngine.Environment.GetGlobalEnv("FrameRate")))
    -- The updated script counts only once its levels are recorded, which the update does after its last file.
    local updated, greeting = pcall(require, "update.greeting")
    if updated and CorvaneEngine.Version.APPLICATION_MINOR >= LEVELS then
        local version = CorvaneEngine.Version.ApplicationVersionName()
        say(greeting.Text() .. " (version " .. version .. ")")
        if CorvaneEngine.Environment.GetGlobalEnv(RESTARTED) == "1" then
            tell("restart", "the scripts started again without leaving the process, and now run the downloaded " ..
                "update/greeting.lua at version " .. version)
        else
            tell("hot update", "nothing to fetch: levels up to " .. LEVELS .. " came with an earlier run")
            tell("restart", "none needed: the scripts started on the updated files, at version " .. version)
        end
        connect()
    else
        hotUpdate()
    end
end

function CE.ResourceHandler.OnResourceWasAwakened(id, assets)
    say(id .. " from the bundle greetings: " .. assets[1].text)
end

function CE.TimerHandler.OnSchedule(session)
    if session == waitCheck then
        waitCheck = false
        return finish()
    end
    ticks = ticks + 1
    say("timer " .. session .. ", tick " .. ticks .. " at frame " .. facade.TimerManager.FrameCount)
    walk.Report(say)
    if ticks == 2 then
        shop.Report(say)
    end
    if ticks == 1 then
        local sdk = CorvaneEngine.SdkManager.Instance
        say("buying the gift " .. GIFT)
        sdk:StartPurchase(GIFT, "gift06", "order-1")
        say("watching a rewarded video for the shop")
        sdk:StartRewardedVideo("shop")
    end
    finish()
end

-- Every payment and rewarded video ends here, as one '|'-separated text.
function CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack(text)
    say("the SDK reports " .. text)
    local kind, result, order, goods = string.match(text, "^(%w+)|(%w+)|([^|]*)|([^|]*)")
    if kind == "Purchase" then
        tell("payment", "the publisher's SDK (a stand-in that records its calls) took the order \"" .. order ..
            "\" for " .. GIFT .. " (goods " .. goods .. ") and answers " .. result)
    end
    results = results + 1
    finish()
end

function CE.Director.OnShutdown()
    say("shutting down after " .. ticks .. " ticks")
end
