# The areas whose faces this area builds on (see cmake/BriselAreas.cmake).
brisel_area_peers(kits/tv_frame kits/tv_people)
