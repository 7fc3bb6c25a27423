-- Quillery in Ardour: a tone through it reaches the track's end bit for bit, and the notes' chunk
-- in the session file survives a reload and a save byte for byte.
local S = dofile (arg[2] .. "/session.lua")

local rate, block = 48000, 1024

-- The notes as the session file would hold them after a user typed them: the plug-in's bank chunk
-- (its length, then program 0's "mmst" container of one UTF-8 string), base64 as Ardour writes it.
local function base64 (bytes)
	local digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
	local out = {}
	for i = 1, #bytes, 3 do
		local a, b, c = bytes:byte (i, i + 2)
		local n = (a << 16) | ((b or 0) << 8) | (c or 0)
		for k = 0, 3 do
			local digit = (n >> (18 - 6 * k)) & 63
			out[#out + 1] = (k < 2 or i + k - 1 <= #bytes) and digits:sub (digit + 1, digit + 1) or "="
		end
	end
	return table.concat (out)
end
local notes = "Verse: soft, brushes\r\nChorus: full band \xE2\x80\x93 caf\xC3\xA9 take 3\r\n"
local stream = "TPF0\x01\x14" .. string.pack ("<I4", #notes) .. notes .. "\x00"
local program = "mmst" .. string.pack ("<I4", #stream) .. stream
local typed = base64 (string.pack ("<I4", #program) .. program)

local file = S.work .. "/notes/notes.ardour"
local function read_file ()
	local f = assert (io.open (file, "rb"))
	local text = f:read ("a")
	f:close ()
	return text
end
-- The chunk Ardour saved for the plug-in, and where it stands in the file.
local function saved_chunk (text)
	local first, last, chunk = text:find ('<chunk program="0">([^<]*)</chunk>')
	assert (first, "no chunk in the session file")
	return chunk, first, last
end

S.start_engine (rate, block)
S.create ("notes")
local track = Session:new_audio_track (2, 2, nil, 1, "notes", ARDOUR.PresentationInfo.max_order,
	ARDOUR.TrackMode.Normal, true):front ()
S.add (track, "Brisklow Test Tone", ARDOUR.PluginType.Lua, 0)
S.add (track, "Quillery", ARDOUR.PluginType.LXVST, 1)
local check = S.add (track, "Brisklow Test Tone", ARDOUR.PluginType.Lua, -1)
ARDOUR.LuaAPI.set_processor_param (check, 0, 1)
local tone = S.shmem (check)

S.roll (2 * rate)
print (string.format ("tone: %d samples checked at the track's end, %d differed, first at %d", tone (0), tone (1), tone (2)))
S.check (tone (0) >= 2 * 2 * rate, "the tone was not checked for two seconds")
S.check (tone (1) == 0, string.format ("%d samples of the tone differ after Quillery, the first at %d", tone (1), tone (2)))
S.save ()
close_session ()

-- The session as if the user had typed the notes and saved.
local text = read_file ()
local _, first, last = saved_chunk (text)
local f = assert (io.open (file, "wb"))
f:write (text:sub (1, first - 1) .. '<chunk program="0">' .. typed .. '</chunk>' .. text:sub (last + 1))
f:close ()

for round = 1, 2 do
	S.load ("notes")
	S.save ()
	close_session ()
	local chunk = saved_chunk (read_file ())
	S.check (chunk == typed, string.format ("reload %d saved the chunk %s instead of %s", round, chunk, typed))
end
print ("notes' chunk: " .. typed)
S.finish ()
