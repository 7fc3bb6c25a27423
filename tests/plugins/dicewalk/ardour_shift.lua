-- Dicewalk in Ardour with steps shorter than Ardour's block and a random shift over the whole
-- range (Rate 1/64, Shift -50%, Shift Random 100%, one key over two octaves held for eight seconds):
-- whatever the draws, Ardour hands on every event in time order, no note-on while its key still
-- sounds, every note-off after its note-on, and nothing left sounding.
local S = dofile (arg[2] .. "/session.lua")

local rate, block = 44100, 2048

S.start_engine (rate, block)
S.create ("shift")
local track = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, ARDOUR.PluginInfo (), nil, nil, 1,
	"shift", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
local key = S.add (track, "Brisklow Test Chord", ARDOUR.PluginType.Lua, -1)
ARDOUR.LuaAPI.set_processor_param (key, 0, 0)
ARDOUR.LuaAPI.set_processor_param (key, 1, 8 * rate)
ARDOUR.LuaAPI.set_processor_param (key, 3, 1)
local dicewalk = S.add (track, "Dicewalk", ARDOUR.PluginType.LXVST, -1)
-- The host's parameter values, 0 to 1: Rate, Shift, Shift Random.
for _, p in ipairs ({ { 0, 0.1 }, { 10, 0 }, { 17, 1 } }) do
	ARDOUR.LuaAPI.set_processor_param (dicewalk, p[1], p[2])
end
local log = S.shmem (S.add (track, "Brisklow Test Event Log", ARDOUR.PluginType.Lua, -1))

S.roll (9 * rate)

local events = S.events (log)
close_session ()

local ons, offs, sounding, last = 0, 0, {}, -1
for _, e in ipairs (events) do
	S.check (e.at >= last, "out of time order: event " .. e.text .. " handed over after an event at " .. last)
	last = math.max (last, e.at)
	if e.kind == "on" then
		ons = ons + 1
		S.check (not sounding[e.key], "note-on " .. e.text .. " while the key still sounds")
		sounding[e.key] = e.at
	elseif e.kind == "off" then
		offs = offs + 1
		S.check (sounding[e.key] ~= nil, "note-off " .. e.text .. " without its note-on")
		if sounding[e.key] then
			S.check (e.at > sounding[e.key], "note-off " .. e.text .. " not after its note-on at " .. sounding[e.key])
		end
		sounding[e.key] = nil
	else
		S.fail ("unexpected event " .. e.text)
	end
end
-- Some 256 steps of a 1/64 in eight seconds; a draw may put two steps together.
S.check (ons > 220, string.format ("%d note-ons, expected some 256", ons))
S.check (offs == ons, string.format ("%d note-offs for %d note-ons", offs, ons))
for k, at in pairs (sounding) do S.fail (string.format ("key %d from %d still sounds", k, at)) end
print (string.format ("summary: %d events, %d note-ons, %d note-offs", #events, ons, offs))
S.finish ()
