-- The sample's music: the morning tune fades in, then the evening tune cross-fades over it, told in a few lines.
--
-- What a script can watch of a fade is the sound manager's own state: which source takes the next music (it flips
-- when the new clip arrives and the cross-fade begins) and the play position of the music that is current.
local music = {}

local facade = CorvaneEngine.Facade.SharedInstance()
local sound = facade.SoundManager
local FADE = 0.5
local stage = "off"
local receiver = 0
local reported = 0

local function say(text)
    print("sample: music: " .. text)
end

local function seconds(value)
    return string.format("%.2f s", value)
end

function music.Start()
    -- Both fades take FADE seconds from one end of the volume to the other, at a fixed rate.
    sound.BgmMusicFadeinDutation = FADE
    sound.BgmMusicFadeoutDuration = FADE
    say("the morning tune (Ogg Vorbis) loads from the bundle music")
    sound:PlayBackgroundMusic("music_morning", "music", "morning", 1, false)
    stage = "loading"
end

local function step()
    if stage == "loading" and sound:IsBackgroundMusicPlaying() then
        say("the morning tune plays and rises to full volume in " .. seconds(FADE))
        stage = "morning"
    elseif stage == "morning" and sound.CurrentAudioSourceTime >= 1 then
        say("the morning tune has played " .. seconds(sound.CurrentAudioSourceTime) ..
                "; the evening tune (WAVE) takes over")
        receiver = sound.BackgroundAudioSourceType
        sound:PlayBackgroundMusic("music_evening", "music", "evening", 0.8, false)
        stage = "switching"
    elseif stage == "switching" and sound.BackgroundAudioSourceType ~= receiver then
        say("cross-fading: the evening tune rises to 0.8 on source " .. receiver .. " while the morning tune falls")
        stage = "crossing"
        reported = 0
    elseif stage == "crossing" then
        local position = sound.CurrentAudioSourceTime
        if position >= FADE then
            say("the cross-fade is over after " .. seconds(position) .. "; the evening tune plays on")
            stage = "done"
        elseif position >= reported + FADE / 2 then
            reported = position
            say(seconds(position) .. " into the cross-fade")
        end
    end
end

-- How far the music has come, in words.
function music.State()
    local states = {
        off = "has not started",
        loading = "is still loading",
        morning = "plays the morning tune",
        switching = "is changing tunes",
        crossing = "is cross-fading into the evening tune",
        done = "cross-faded from the morning tune into the evening tune",
    }
    return states[stage]
end

-- Runs beside whatever else watches the frames.
local previous = CE.Director.OnUpdate
function CE.Director.OnUpdate(...)
    if previous then
        previous(...)
    end
    step()
end

return music
