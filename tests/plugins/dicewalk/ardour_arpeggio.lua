-- Dicewalk in Ardour: a chord held from the start of the roll and released mid-step gives its
-- default arpeggio (1/16 steps up two octaves) on the transport's grid, each note ended before
-- the next, nothing after the release but the end of the sounding note, every event in time order.
-- A controller passes through at its own sample, late in a block whose notes come earlier in it.
local S = dofile (arg[2] .. "/session.lua")

local rate, block = 48000, 1024
local step = rate * 60 / 120 / 4          -- a 1/16 at Ardour's default 120 BPM: 6000 samples
-- Ardour hands the plug-in the beat position rounded to 1/1920 of a beat once per block; the
-- plug-in places its notes from that position, to the sample.
local tolerance = math.ceil (step * 4 / 1920) + 1
local release = 7 * step + step // 2      -- halfway through the eighth step
local expected_keys = { 60, 64, 67, 72, 76, 79, 60, 64 }
-- In the block of the second step (1024-sample blocks: 5120 to 6143), after that step's note-on.
local wheel = step + 100

S.start_engine (rate, block)
S.create ("arpeggio")
local track = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, ARDOUR.PluginInfo (), nil, nil, 1,
	"arpeggio", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
local chord = S.add (track, "Brisklow Test Chord", ARDOUR.PluginType.Lua, -1)
ARDOUR.LuaAPI.set_processor_param (chord, 0, 0)
ARDOUR.LuaAPI.set_processor_param (chord, 1, release)
ARDOUR.LuaAPI.set_processor_param (chord, 2, wheel)
S.add (track, "Dicewalk", ARDOUR.PluginType.LXVST, -1)
local log = S.shmem (S.add (track, "Brisklow Test Event Log", ARDOUR.PluginType.Lua, -1))

-- Three seconds: the arpeggio, its release and a long silence after it.
S.roll (3 * rate)

-- The log, in the order Ardour handed the events over.
local events = S.events (log)
for _, e in ipairs (events) do print ("event " .. e.text) end
close_session ()

local ons, offs, controllers, sounding, last = 0, 0, 0, {}, -1
for _, e in ipairs (events) do
	S.check (e.at >= last, "out of time order: event " .. e.text .. " handed over after an event at " .. last)
	last = math.max (last, e.at)
	if e.kind == "on" then
		ons = ons + 1
		local due = (ons - 1) * step
		S.check (math.abs (e.at - due) <= tolerance, string.format ("note-on %d of key %d at %d, due at %d", ons, e.key, e.at, due))
		S.check (e.key == expected_keys[ons], string.format ("note-on %d is key %d, not %s", ons, e.key, tostring (expected_keys[ons])))
		S.check (e.at < release, "note-on " .. e.text .. " after the chord was released at " .. release)
		S.check (not sounding[e.key], "note-on " .. e.text .. " while the key still sounds")
		sounding[e.key] = e.at
	elseif e.kind == "off" then
		offs = offs + 1
		S.check (sounding[e.key] ~= nil, "note-off " .. e.text .. " without its note-on")
		if sounding[e.key] then
			S.check (e.at > sounding[e.key], "note-off " .. e.text .. " not after its note-on at " .. sounding[e.key])
			local due = sounding[e.key] + step - 1
			S.check (math.abs (e.at - due) <= tolerance, string.format ("note-off %s, due at %d", e.text, due))
		end
		sounding[e.key] = nil
	elseif e.kind == "controller" then
		controllers = controllers + 1
		S.check (e.at == wheel and e.key == 1, "controller " .. e.text .. ", expected controller 1 at " .. wheel)
	else
		S.fail ("unexpected event " .. e.text)
	end
end
S.check (ons == #expected_keys, string.format ("%d note-ons, expected %d", ons, #expected_keys))
S.check (offs == ons, string.format ("%d note-offs for %d note-ons", offs, ons))
S.check (controllers == 1, string.format ("%d controllers passed through, expected 1", controllers))
for key, at in pairs (sounding) do S.fail (string.format ("key %d from %d still sounds", key, at)) end
print (string.format ("summary: %d events, %d note-ons, %d note-offs, grid step %d, tolerance %d samples", #events, ons, offs, step, tolerance))
S.finish ()
